#pragma once
// Waiting for the GPU, and the heap a resource usage lives on.
#include "engine/graphics/resource_descs.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

// Returns at once when the fence has reached `value`; otherwise logs `message` (or
// "Waiting for a fence.") and blocks until it has, without a time-out.
void wait_for_fence(win32::ID3D12Fence* fence, win32::UINT64 value, const char* message);
// Signals a fence of its own on the queue and waits for it: everything queued so far is done.
void wait_for_command_queue(win32::ID3D12Device* device, win32::ID3D12CommandQueue* queue);

// 0 default and 1 immutable: DEFAULT; 2 dynamic: UPLOAD; 3 staging read: READBACK; any other
// usage throws dx12_error "Invalid resource usage".
win32::D3D12_HEAP_TYPE native_heap_type_for_usage(resource_usage usage);

struct dx12_resource;

// Records one transition of all subresources from the state the record holds to `state`,
// which the record then holds. Only the main thread transitions, in the order its lists are
// submitted: the record is not synchronised, and each barrier's before state is the state
// the previously recorded one left.
void transition_resource(win32::ID3D12GraphicsCommandList* list, dx12_resource& resource,
                         win32::D3D12_RESOURCE_STATES state);

} // namespace vyre::graphics::dx12
