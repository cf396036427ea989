#include "engine/graphics/dx12/fence_array.h"

#include "engine/graphics/dx12/dx12_error.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "fence_array";

} // namespace

void fence_array::initialize(win32::ID3D12Device* device, win32::ID3D12CommandQueue* queue, unsigned count) {
    m_queue = win32::com_ptr<win32::ID3D12CommandQueue>(queue);
    m_pairs.clear();
    m_pairs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        pair pair;
        VYRE_DX12_CHECK(device->CreateFence(1000, win32::D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(pair.fence.receive())),
                        "device->CreateFence(1000, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(pair.fence.receive()))");
        m_pairs.push_back(std::move(pair));
    }
}

} // namespace vyre::graphics::dx12
