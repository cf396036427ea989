#pragma once
// What tests may see and steer of the software Direct3D 12 device; engine code never
// includes this. Failures of single calls are armed with win32::faults::fail_next for
// "D3D12GetDebugInterface", "D3D12CreateDevice" and "D3D12SerializeRootSignature".
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_api.h"
#include "platform/d3d12/device_state.h"
#include "platform/d3d12/message_sink.h"
#include "platform/d3d12/queue_log.h"
#include "platform/d3d12/runtime.h"

namespace win32::d3d12_test {

using d3d12::gpu_mode;
using d3d12::message;
using d3d12::message_error;
using d3d12::queue_event;
using d3d12::runtime_options;
using d3d12::validation_level;

// Devices created afterwards take these; reset_runtime also turns the debug layer off.
void set_runtime(const runtime_options& options);
runtime_options runtime();
void reset_runtime();

// A device's record, which outlives the device: the live-object count after the device
// is gone shows any missing Release.
class device_observer {
public:
    explicit device_observer(ID3D12Device* device);

    int live_objects() const;
    std::vector<message> messages() const;
    UINT64 message_count() const;
    void clear_messages();
    void set_throw_on_message(bool on);
    void set_validation_level(validation_level level);
    void enable_call_log(bool on);
    const d3d12::device_counters& counters() const;
    // The adapter the device was created on; null for the default adapter.
    IUnknown* adapter() const;

private:
    std::shared_ptr<d3d12::device_state> m_state;
};

// The timeline of a queue.
void set_gpu_mode(ID3D12CommandQueue* queue, gpu_mode mode);
UINT step(ID3D12CommandQueue* queue, UINT count);
bool run_until(ID3D12CommandQueue* queue, ID3D12Fence* fence, UINT64 value);
void run_all(ID3D12CommandQueue* queue);
std::size_t pending_items(ID3D12CommandQueue* queue);
void enable_queue_log(ID3D12CommandQueue* queue, bool on);
std::vector<queue_event> take_queue_log(ID3D12CommandQueue* queue);

// Called on a thread about to block on a fence, before it does; an empty function removes
// it. Process-wide.
void set_wait_hook(std::function<void(ID3D12Fence*, UINT64)> hook);

UINT64 list_id(ID3D12GraphicsCommandList* list);
// The calls recorded on a list since the last take, one text each ("SetGraphicsRootSignature",
// "SetGraphicsRootConstantBufferView(0)"), while the device's call log is on.
std::vector<std::string> take_call_log(ID3D12GraphicsCommandList* list);

struct described_descriptor {
    ID3D12Resource* resource = nullptr;
    bool live = false;  // the resource still exists
    bool has_desc = false;
    D3D12_RENDER_TARGET_VIEW_DESC render_target{};
    D3D12_DEPTH_STENCIL_VIEW_DESC depth_stencil{};
    D3D12_SHADER_RESOURCE_VIEW_DESC shader_resource{};
    D3D12_SAMPLER_DESC sampler{};
    bool written = false;
};
described_descriptor describe_descriptor(ID3D12Device* device, D3D12_CPU_DESCRIPTOR_HANDLE handle);
described_descriptor describe_descriptor(ID3D12DescriptorHeap* heap, D3D12_GPU_DESCRIPTOR_HANDLE handle);

// The description a pipeline state was made from; its shader and root-signature pointers
// are cleared, its input layout points at the copied elements.
D3D12_GRAPHICS_PIPELINE_STATE_DESC pipeline_description(ID3D12PipelineState* pipeline_state);
std::vector<D3D12_SHADER_VISIBILITY> root_visibilities(ID3D12RootSignature* root_signature);

D3D12_RESOURCE_STATES resource_state(ID3D12Resource* resource);
// The bytes of one subresource, tightly packed, with pending clears applied.
std::vector<std::byte> subresource_bytes(ID3D12Resource* resource, UINT subresource);
std::size_t allocator_chunks(ID3D12CommandAllocator* allocator);

} // namespace win32::d3d12_test
