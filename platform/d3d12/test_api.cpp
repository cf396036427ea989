/*
 * Gives tests a view into the layer's devices, queues, lists and resources through the public
 * D3D12 interface pointers. Most functions convert the pointer to the layer's own class and
 * forward one call, so they need objects this layer created. Descriptor queries first decode a
 * handle to its slot and then share describe, which turns the slot into a plain result. Runtime
 * options and the wait hook are set without naming a device or queue.
 */
#include "platform/d3d12/test_api.h"

#include "platform/d3d12/command_allocator.h"
#include "platform/d3d12/command_list.h"
#include "platform/d3d12/command_queue.h"
#include "platform/d3d12/descriptor_heap.h"
#include "platform/d3d12/device.h"
#include "platform/d3d12/fence.h"
#include "platform/d3d12/pipeline_state.h"
#include "platform/d3d12/root_signature.h"
#include "platform/d3d12/resource.h"

namespace win32::d3d12_test {

namespace {

// Accepts null, which lets both describe_descriptor overloads pass on a decoded target without
// testing it. A null or empty slot gives the default result, with written left unset.
described_descriptor describe(const d3d12::descriptor* entry) {
    described_descriptor described;
    if (entry == nullptr || entry->kind == d3d12::descriptor_kind::empty) return described;
    described.written = true;
    described.resource = entry->target;
    described.has_desc = entry->has_desc;
    if (entry->target != nullptr) {
        std::shared_lock lock(entry->target->state().objects_mutex());
        described.live = entry->target->state().resource_by_id(entry->target_id) == entry->target;
    }
    // The kind decides which member of view is meaningful, so only that one is copied. Kinds
    // without a case are still reported as written, with the view fields at their defaults.
    switch (entry->kind) {
    case d3d12::descriptor_kind::render_target: described.render_target = entry->view.render_target; break;
    case d3d12::descriptor_kind::depth_stencil: described.depth_stencil = entry->view.depth_stencil; break;
    case d3d12::descriptor_kind::shader_resource: described.shader_resource = entry->view.shader_resource; break;
    case d3d12::descriptor_kind::sampler: described.sampler = entry->view.sampler; break;
    default: break;
    }
    if (!described.live) described.resource = entry->target;
    return described;
}

} // namespace

// The d3d12:: qualifier matters: an unqualified call would find this function again and recurse
// without end. set_wait_hook depends on it in the same way.
void set_runtime(const runtime_options& options) { d3d12::set_runtime(options); }
runtime_options runtime() { return d3d12::current_runtime(); }

// Puts back the defaults of runtime_options: feature level 11_1, threaded mode, basic validation
// and no throwing. The debug layer is a separate switch, so it needs its own call. Tests that
// change either should end with this, or the settings carry over to the next test.
void reset_runtime() {
    d3d12::set_runtime({});
    d3d12::enable_debug_layer(false);
}

// Keeps the device's shared state rather than the device pointer, and every other method works
// through it. The result of as_device is used at once, so the device must be one of the layer's.
device_observer::device_observer(ID3D12Device* device) : m_state(d3d12::as_device(device)->shared_state()) {}

int device_observer::live_objects() const { return m_state->live_children(); }
std::vector<message> device_observer::messages() const { return m_state->sink().kept(); }
UINT64 device_observer::message_count() const { return m_state->sink().count(); }
void device_observer::clear_messages() { m_state->sink().clear(); }
void device_observer::set_throw_on_message(bool on) { m_state->sink().set_throw(on); }
void device_observer::set_validation_level(validation_level level) { m_state->set_level(level); }
void device_observer::enable_call_log(bool on) { m_state->set_call_log(on); }
// Hands out a reference, so a test comparing counts before and after some work should copy the
// first values.
const d3d12::device_counters& device_observer::counters() const { return m_state->counters(); }
IUnknown* device_observer::adapter() const { return m_state->adapter(); }

void set_gpu_mode(ID3D12CommandQueue* queue, gpu_mode mode) { d3d12::as_command_queue(queue)->set_mode(mode); }
// Passes on the queue's own result, which a test can compare with the count it asked for.
UINT step(ID3D12CommandQueue* queue, UINT count) { return d3d12::as_command_queue(queue)->step(count); }
bool run_until(ID3D12CommandQueue* queue, ID3D12Fence* fence, UINT64 value) {
    return d3d12::as_command_queue(queue)->run_until(fence, value);
}
void run_all(ID3D12CommandQueue* queue) { d3d12::as_command_queue(queue)->run_all(); }
std::size_t pending_items(ID3D12CommandQueue* queue) { return d3d12::as_command_queue(queue)->pending(); }
void enable_queue_log(ID3D12CommandQueue* queue, bool on) { d3d12::as_command_queue(queue)->log().set_enabled(on); }
std::vector<queue_event> take_queue_log(ID3D12CommandQueue* queue) { return d3d12::as_command_queue(queue)->log().take(); }

void set_wait_hook(std::function<void(ID3D12Fence*, UINT64)> hook) { d3d12::set_wait_hook(std::move(hook)); }

UINT64 list_id(ID3D12GraphicsCommandList* list) { return d3d12::as_command_list(list)->id(); }
std::vector<std::string> take_call_log(ID3D12GraphicsCommandList* list) {
    return d3d12::as_command_list(list)->take_call_log();
}

// A CPU handle is decoded against the device's state, so no heap has to be named; the overload for
// GPU handles takes the heap instead.
described_descriptor describe_descriptor(ID3D12Device* device, D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    const d3d12::decoded_handle decoded = d3d12::decode_cpu_handle(*d3d12::as_device(device)->shared_state(), handle);
    return describe(decoded.target());
}

described_descriptor describe_descriptor(ID3D12DescriptorHeap* heap, D3D12_GPU_DESCRIPTOR_HANDLE handle) {
    // The cast is unchecked, so the heap must come from this layer.
    const d3d12::decoded_handle decoded = d3d12::decode_gpu_handle(static_cast<d3d12::descriptor_heap*>(heap), handle);
    return describe(decoded.target());
}

// Returns the description by value, but pointers inside it, such as those to shader bytecode or
// input elements, are copied as pointers and still refer to whatever the stored description refers
// to.
D3D12_GRAPHICS_PIPELINE_STATE_DESC pipeline_description(ID3D12PipelineState* pipeline_state) {
    return d3d12::as_pipeline_state(pipeline_state)->layout().desc;
}

// The result is in root parameter order, so entry i belongs to parameter i. Static samplers have a
// visibility of their own and are not included.
std::vector<D3D12_SHADER_VISIBILITY> root_visibilities(ID3D12RootSignature* root_signature) {
    std::vector<D3D12_SHADER_VISIBILITY> visibilities;
    for (const d3d12::root_parameter& p : d3d12::as_root_signature(root_signature)->layout().parameters) {
        visibilities.push_back(p.visibility);
    }
    return visibilities;
}

// Reports the state executed work has left behind. Barriers in a list that has not run yet do not
// show, so a test should let the queue finish first.
D3D12_RESOURCE_STATES resource_state(ID3D12Resource* resource) {
    return d3d12::as_resource(resource)->current_state();
}

// Returns a copy with any pending clear already applied, so a test sees cleared texels even if
// nothing has touched them since. For a buffer the index is ignored and all bytes come back.
std::vector<std::byte> subresource_bytes(ID3D12Resource* resource, UINT subresource) {
    return d3d12::as_resource(resource)->read(subresource);
}

std::size_t allocator_chunks(ID3D12CommandAllocator* allocator) {
    return d3d12::as_command_allocator(allocator)->chunks_made();
}

} // namespace win32::d3d12_test
