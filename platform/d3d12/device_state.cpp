/*
 * Hands out GPU address ranges and heap ids, and keeps the maps that turn an address or id back
 * into a live object. The maps hold raw pointers, so an object must be removed before it dies.
 * Both resource maps change under the exclusive object lock, while the lookups lock nothing and
 * rely on the caller; heap slots are atomics instead.
 */
#include "platform/d3d12/device_state.h"

#include <mutex>

#include "platform/d3d12/resource.h"

namespace win32::d3d12 {

namespace {

constexpr UINT64 address_alignment = 0x10000;

} // namespace

device_state::device_state(validation_level level, gpu_mode mode, com_ptr<IUnknown> adapter)
    : m_level(level), m_gpu_mode(mode), m_adapter(std::move(adapter)) {}

D3D12_GPU_VIRTUAL_ADDRESS device_state::allocate_address(UINT64 size) {
    // Rounds up to whole 64 KiB units: 1 byte takes 0x10000 and 0x10001 bytes take 0x20000. Size
    // zero still takes one unit, so two ranges never start at the same address.
    const UINT64 span = (size + address_alignment - 1) / address_alignment * address_alignment;
    return m_next_address.fetch_add(span == 0 ? address_alignment : span,
                                    std::memory_order_relaxed);
}

void device_state::add_resource(resource& r) {
    std::unique_lock lock(m_objects);
    m_resources.emplace(r.id(), &r);
    if (r.address() != 0) m_buffers.emplace(r.address(), &r);
}

void device_state::remove_resource(resource& r) {
    std::unique_lock lock(m_objects);
    m_resources.erase(r.id());
    if (r.address() != 0) m_buffers.erase(r.address());
}

resource* device_state::buffer_at(D3D12_GPU_VIRTUAL_ADDRESS address) const {
    // Finds the first buffer that starts beyond the address; the one before it is the only
    // candidate, and its size then decides.
    auto found = m_buffers.upper_bound(address);
    if (found == m_buffers.begin()) return nullptr;
    --found;
    resource* buffer = found->second;
    return address - found->first < buffer->byte_size() ? buffer : nullptr;
}

resource* device_state::resource_by_id(UINT64 id) const {
    const auto found = m_resources.find(id);
    return found == m_resources.end() ? nullptr : found->second;
}

UINT device_state::add_heap(descriptor_heap& heap) {
    const UINT id = m_next_heap.fetch_add(1, std::memory_order_relaxed);
    // Ids start at 1, so slot 0 stays null and 0 can mean failure.
    if (id >= max_heaps) return 0;
    m_heaps[id].store(&heap, std::memory_order_release);
    return id;
}

void device_state::remove_heap(UINT id) {
    if (id != 0 && id < max_heaps) m_heaps[id].store(nullptr, std::memory_order_release);
}

descriptor_heap* device_state::heap(UINT id) const {
    return id < max_heaps ? m_heaps[id].load(std::memory_order_acquire) : nullptr;
}

} // namespace win32::d3d12
