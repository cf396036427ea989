#pragma once
// Root signatures: the serialised form D3D12SerializeRootSignature writes (the layer's own,
// "RS12" with the parameters spelled out) and CreateRootSignature reads back, and the
// parsed layout pipeline states and draws are checked against.
#include <string>
#include <vector>

#include "platform/d3d12/device_child.h"

namespace win32::d3d12 {

struct root_range {
    D3D12_DESCRIPTOR_RANGE_TYPE type = 0;
    UINT count = 0;
    UINT base_register = 0;
    UINT space = 0;
    UINT offset = 0;  // resolved: no OFFSET_APPEND left
};

struct root_parameter {
    D3D12_ROOT_PARAMETER_TYPE type = 0;
    D3D12_SHADER_VISIBILITY visibility = 0;
    UINT shader_register = 0;  // root descriptors and constants
    UINT space = 0;
    UINT values = 0;           // root constants
    std::vector<root_range> ranges;
    UINT table_size = 0;       // descriptors a table spans
};

struct root_layout {
    D3D12_ROOT_SIGNATURE_FLAGS flags = 0;
    std::vector<root_parameter> parameters;
    std::vector<D3D12_STATIC_SAMPLER_DESC> static_samplers;
};

inline constexpr UINT max_root_parameters = 64;

// Empty when the description is one the runtime accepts; else why not.
std::string root_signature_refusal(const D3D12_ROOT_SIGNATURE_DESC& desc);
std::vector<std::byte> serialise_root_signature(const D3D12_ROOT_SIGNATURE_DESC& desc);
// False for bytes that are not a whole serialised root signature of this layer.
bool parse_root_signature(const void* bytes, SIZE_T size, root_layout& layout);

class root_signature final : public device_child<ID3D12RootSignature> {
public:
    root_signature(std::shared_ptr<device_state> state, root_layout layout)
        : device_child(std::move(state)), m_layout(std::move(layout)) {}
    const root_layout& layout() const { return m_layout; }

private:
    root_layout m_layout;
};

root_signature* as_root_signature(ID3D12RootSignature* signature);

} // namespace win32::d3d12
