#pragma once
// Graphics pipeline states: the description checked against the shaders' bytecode
// containers and the root signature, and what draws are then checked against: which root
// parameters the shaders use, the constant-buffer sizes they read, the descriptors of each
// table they read, the input layout (names copied) and the target formats.
#include <string>
#include <vector>

#include "platform/d3d12/descriptor_heap.h"
#include "platform/d3d12/root_signature.h"

namespace win32::d3d12 {

struct constant_use {
    UINT parameter = 0;
    UINT bytes = 0;  // the largest constant buffer a shader reads through it
};

struct table_use {
    UINT parameter = 0;
    UINT offset = 0;  // within the table
    descriptor_kind kind = descriptor_kind::shader_resource;
    bool comparison = false;  // a SamplerComparisonState register
    D3D12_RESOURCE_STATES needed = D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE;
    std::string what;         // "t0 of the pixel shader"
};

struct pipeline_layout {
    com_ptr<ID3D12RootSignature> signature;
    UINT64 used_parameters = 0;  // bit per root parameter the shaders read
    std::vector<constant_use> constants;
    std::vector<table_use> tables;
    std::vector<std::string> semantic_names;
    std::vector<D3D12_INPUT_ELEMENT_DESC> elements;  // names point into semantic_names
    UINT vertex_slots = 0;  // bit per input slot the layout reads
    UINT render_target_count = 0;
    DXGI_FORMAT render_target_formats[D3D12_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    DXGI_FORMAT depth_stencil_format = DXGI_FORMAT_UNKNOWN;
    bool depth_enabled = false;
    D3D12_PRIMITIVE_TOPOLOGY_TYPE topology_type = 0;
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc{};  // kept for read-back; shader and layout pointers cleared
};

// Empty and `layout` filled when the runtime accepts the description; else why not.
std::string build_pipeline_layout(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc,
                                  pipeline_layout& layout);

class pipeline_state final : public device_child<ID3D12PipelineState> {
public:
    pipeline_state(std::shared_ptr<device_state> state, pipeline_layout layout)
        : device_child(std::move(state)), m_layout(std::move(layout)) {}
    HRESULT GetCachedBlob(ID3DBlob** blob) override;
    const pipeline_layout& layout() const { return m_layout; }
    const root_signature& signature() const {
        return *as_root_signature(m_layout.signature.get());
    }

private:
    pipeline_layout m_layout;
};

pipeline_state* as_pipeline_state(ID3D12PipelineState* state);

} // namespace win32::d3d12
