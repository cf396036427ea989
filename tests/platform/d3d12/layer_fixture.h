#pragma once
// A software Direct3D 12 device at full validation with its queue in synchronous mode,
// and what its tests make over and over. Every test ends with no message of the layer
// unless it took the messages it expected.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_api.h"
#include "platform/d3d12/test_api.h"

namespace win32::testing {

struct recorder {
    com_ptr<ID3D12CommandAllocator> allocator;
    com_ptr<ID3D12GraphicsCommandList> list;
    ID3D12GraphicsCommandList* operator->() const { return list.get(); }
};

struct compiled_program {
    com_ptr<ID3DBlob> vertex;
    com_ptr<ID3DBlob> pixel;
};

class layer_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The runtime the device is made with; synchronous, full validation unless a test says.
    virtual d3d12_test::runtime_options options() const;

    // The ids of the messages raised since the last take, which then count as expected.
    std::vector<std::string> take_messages();
    bool took(const std::string& id);

    com_ptr<ID3D12Resource> buffer(UINT64 size, D3D12_HEAP_TYPE heap = D3D12_HEAP_TYPE_DEFAULT,
                                   D3D12_RESOURCE_STATES state = D3D12_RESOURCE_STATE_COMMON);
    com_ptr<ID3D12Resource> texture(UINT width, UINT height, DXGI_FORMAT format = 28, UINT16 mips = 1,
                                    UINT16 slices = 1, D3D12_RESOURCE_FLAGS flags = 0,
                                    D3D12_RESOURCE_STATES state = D3D12_RESOURCE_STATE_COMMON);
    com_ptr<ID3D12DescriptorHeap> heap(D3D12_DESCRIPTOR_HEAP_TYPE type, UINT count, bool visible);
    com_ptr<ID3D12Fence> fence(UINT64 initial = 1000);
    recorder open_list();
    // Closes, executes, and (synchronous mode) has run.
    void execute(const recorder& commands);
    D3D12_CPU_DESCRIPTOR_HANDLE cpu_slot(ID3D12DescriptorHeap* heap, UINT slot);
    D3D12_GPU_DESCRIPTOR_HANDLE gpu_slot(ID3D12DescriptorHeap* heap, UINT slot);

    // The engine's root signature: b0, b2 root CBVs, t0-t2 and s0-s2 tables, b1 root CBV.
    com_ptr<ID3D12RootSignature> engine_root_signature(D3D12_SHADER_VISIBILITY constants = D3D12_SHADER_VISIBILITY_ALL);
    static compiled_program compile_program(const char* vertex_text, const char* pixel_text);
    // The textured quad: POSITION in, b0 in both stages, t0 and s0 in the pixel shader.
    static compiled_program textured_program();
    com_ptr<ID3D12PipelineState> pipeline(ID3D12RootSignature* root, const compiled_program& program,
                                          UINT render_targets = 1, DXGI_FORMAT depth = 0);
    static D3D12_GRAPHICS_PIPELINE_STATE_DESC pipeline_desc(ID3D12RootSignature* root, const compiled_program& program);

    com_ptr<ID3D12Device> device;
    com_ptr<ID3D12CommandQueue> queue;
    std::optional<d3d12_test::device_observer> observer;
};

const D3D12_INPUT_ELEMENT_DESC& position_element();
// A transition of all subresources.
D3D12_RESOURCE_BARRIER transition(ID3D12Resource* target, D3D12_RESOURCE_STATES before, D3D12_RESOURCE_STATES after);

} // namespace win32::testing
