#include "engine/graphics/dx12/native_utility.h"

#include "engine/core/logger.h"
#include "engine/core/win32_error.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_resources.h"
#include "platform/events.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "native_utility";

} // namespace

void wait_for_fence(win32::ID3D12Fence* fence, win32::UINT64 fence_value, const char* message) {
    if (fence->GetCompletedValue() >= fence_value) return;
    win32::HANDLE event_handle = win32::CreateEventExW(nullptr, nullptr, 0, win32::EVENT_ALL_ACCESS);
    if (!event_handle) throw win32_error("CreateEventExW");
    VYRE_DX12_CHECK(fence->SetEventOnCompletion(fence_value, event_handle),
                    "fence->SetEventOnCompletion(fence_value, event_handle)");
    logging::global_logger().log(message != nullptr ? message : "Waiting for a fence.");
    win32::WaitForSingleObject(event_handle, win32::INFINITE);
    win32::CloseHandle(event_handle);
}

void wait_for_command_queue(win32::ID3D12Device* device, win32::ID3D12CommandQueue* queue) {
    win32::com_ptr<win32::ID3D12Fence> fence;
    VYRE_DX12_CHECK(device->CreateFence(1000, win32::D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fence.receive())),
                    "device->CreateFence(1000, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fence.receive()))");
    queue->Signal(fence.get(), 1001);
    wait_for_fence(fence.get(), 1001, nullptr);
}

win32::D3D12_HEAP_TYPE native_heap_type_for_usage(resource_usage usage) {
    switch (usage) {
    case resource_usage::default_usage:
    case resource_usage::immutable: return win32::D3D12_HEAP_TYPE_DEFAULT;
    case resource_usage::dynamic: return win32::D3D12_HEAP_TYPE_UPLOAD;
    case resource_usage::staging_read: return win32::D3D12_HEAP_TYPE_READBACK;
    default: VYRE_DX12_FAIL("Invalid resource usage");
    }
}

void transition_resource(win32::ID3D12GraphicsCommandList* list, dx12_resource& resource,
                         win32::D3D12_RESOURCE_STATES state) {
    win32::D3D12_RESOURCE_BARRIER barrier{};
    barrier.Type = win32::D3D12_RESOURCE_BARRIER_TYPE_TRANSITION;
    barrier.Flags = win32::D3D12_RESOURCE_BARRIER_FLAG_NONE;
    barrier.Transition = {resource.data.get(), win32::D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES, resource.current_usage, state};
    list->ResourceBarrier(1, &barrier);
    resource.current_usage = state;
}

} // namespace vyre::graphics::dx12
