#pragma once
// What a device and all its children share: the validation level and message sink, the
// counters, the GPU virtual address space with its map of live buffers, the registry of
// live resources and descriptor heaps, and the count of live children. Children hold it
// by shared pointer, so it outlives the device while any child lives.
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <shared_mutex>
#include <unordered_map>

#include "platform/d3d12/d3d12_api.h"
#include "platform/d3d12/message_sink.h"

namespace win32::d3d12 {

class descriptor_heap;
class resource;

enum class validation_level { off, basic, full };
// How queues run their work: a thread of their own plays the GPU (the default); or each
// item runs on the queuing thread as it is queued; or items wait until a test releases them.
enum class gpu_mode { threaded, synchronous, manual };

struct device_counters {
    std::atomic<UINT64> lists_executed{0};
    std::atomic<UINT64> draws{0};
    std::atomic<UINT64> indexed_draws{0};
    std::atomic<UINT64> barriers{0};
    std::atomic<UINT64> copy_bytes{0};
    std::atomic<UINT64> signals{0};
    std::atomic<UINT64> presents{0};
    std::atomic<UINT64> waits{0};
    std::atomic<UINT64> descriptor_writes{0};
};

class device_state {
public:
    static constexpr UINT max_heaps = 4096;
    // Buffers' virtual ranges start here and are 64 KiB aligned.
    static constexpr D3D12_GPU_VIRTUAL_ADDRESS first_address = 0x10000000000;

    device_state(validation_level level, gpu_mode mode, com_ptr<IUnknown> adapter);

    validation_level level() const { return m_level.load(std::memory_order_relaxed); }
    void set_level(validation_level level) { m_level.store(level, std::memory_order_relaxed); }
    bool validates() const { return level() != validation_level::off; }
    bool validates_fully() const { return level() == validation_level::full; }
    gpu_mode default_gpu_mode() const { return m_gpu_mode; }
    IUnknown* adapter() const { return m_adapter.get(); }
    message_sink& sink() { return m_sink; }
    device_counters& counters() { return m_counters; }
    bool call_log() const { return m_call_log.load(std::memory_order_relaxed); }
    void set_call_log(bool on) { m_call_log.store(on, std::memory_order_relaxed); }

    // The device's first interface; no reference is taken, GetDevice adds one.
    void set_device(ID3D12Device* device) { m_device.store(device, std::memory_order_release); }
    ID3D12Device* device() const { return m_device.load(std::memory_order_acquire); }

    void child_created() { m_children.fetch_add(1, std::memory_order_relaxed); }
    void child_destroyed() { m_children.fetch_sub(1, std::memory_order_relaxed); }
    int live_children() const { return m_children.load(std::memory_order_relaxed); }

    // A fresh 64 KiB-aligned range; ranges are never reused, so a stale address is seen.
    D3D12_GPU_VIRTUAL_ADDRESS allocate_address(UINT64 size);
    UINT64 next_resource_id() { return m_next_id.fetch_add(1, std::memory_order_relaxed); }

    // Replay holds the shared lock over a batch; creation and destruction take it exclusively,
    // so no resource found under the lock goes away before the batch ends.
    std::shared_mutex& objects_mutex() { return m_objects; }
    void add_resource(resource& r);
    void remove_resource(resource& r);
    // Under the lock. The live buffer whose range holds `address`, or null.
    resource* buffer_at(D3D12_GPU_VIRTUAL_ADDRESS address) const;
    // Under the lock. The live resource of that id, or null.
    resource* resource_by_id(UINT64 id) const;

    // 0 when every heap id is taken.
    UINT add_heap(descriptor_heap& heap);
    void remove_heap(UINT id);
    // Null for an id that names no live heap.
    descriptor_heap* heap(UINT id) const;

private:
    std::atomic<validation_level> m_level;
    gpu_mode m_gpu_mode;
    com_ptr<IUnknown> m_adapter;
    std::atomic<ID3D12Device*> m_device{nullptr};
    message_sink m_sink;
    device_counters m_counters;
    std::atomic<bool> m_call_log{false};
    std::atomic<int> m_children{0};
    std::atomic<D3D12_GPU_VIRTUAL_ADDRESS> m_next_address{first_address};
    std::atomic<UINT64> m_next_id{1};

    mutable std::shared_mutex m_objects;
    std::map<D3D12_GPU_VIRTUAL_ADDRESS, resource*> m_buffers;
    std::unordered_map<UINT64, resource*> m_resources;

    std::atomic<UINT> m_next_heap{1};
    std::array<std::atomic<descriptor_heap*>, max_heaps> m_heaps{};
};

} // namespace win32::d3d12
