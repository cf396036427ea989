#pragma once
// Constant buffers of the frames in flight, one per ring slot, from which constant sections
// are carved: the CPU writes the current slot while the GPU still reads earlier ones. Only
// devices that bind constant data as a window of a larger buffer get buffers; elsewhere
// every section owns a buffer of its own.
//
// The ring advances in lock-step with the parameter-binding rings: each slot of a binding
// table is tied to one slot here, so every ring uses the registered size and nothing
// advances one ring without the others.
#include <cstdint>
#include <memory>
#include <vector>

namespace vyre {
class globals;
}

namespace vyre::graphics {

class buffer;
class device;
class device_context;

class constant_buffer_ring {
public:
    // Throws graphics_error when no ring size of at least 1 is registered, or when the
    // buffer size does not fit the map call's int.
    constant_buffer_ring(const globals& registry, device& owner, std::uint32_t buffer_size);
    ~constant_buffer_ring();
    constant_buffer_ring(const constant_buffer_ring&) = delete;
    constant_buffer_ring& operator=(const constant_buffer_ring&) = delete;

    // Releases the buffers; the ring holds none afterwards.
    void release_buffers();

    // True while the ring holds its per-slot buffers (one map per frame).
    bool has_buffers() const;
    int ring_size() const { return m_ring_size; }
    std::uint32_t buffer_size() const { return m_buffer_size; }
    int current_index() const { return m_current; }
    int previous_index() const { return m_previous; }
    const std::shared_ptr<graphics::buffer>& buffer(int index) const;
    const std::shared_ptr<graphics::buffer>& current_buffer() const { return buffer(m_current); }
    const std::shared_ptr<graphics::buffer>& previous_buffer() const { return buffer(m_previous); }

    // Maps the current slot's whole buffer for writing with discard. Throws graphics_error
    // when already mapped or when the ring has no buffers.
    void map_current(device_context& context);
    // The current slot's mapped memory, or null while unmapped.
    void* mapped_base() const { return m_mapped_base; }
    // Unmaps on the context that mapped, then moves to the next slot. Throws graphics_error
    // when not mapped.
    void unmap_and_advance();

    // Reserves a section of every slot's buffer: the size rounded up to 256 bytes (0 takes
    // 256); returns its offset. Throws graphics_error when the ring has no buffers or the
    // section would end past the buffer.
    std::uint32_t allocate(std::uint32_t size);

private:
    device* m_device;
    bool m_offsets_supported;
    std::uint32_t m_write_position = 0;
    int m_ring_size;
    std::vector<std::shared_ptr<graphics::buffer>> m_buffers;
    std::uint32_t m_buffer_size;
    int m_current = 0;
    int m_previous = 0;
    void* m_mapped_base = nullptr;
    device_context* m_mapped_by = nullptr;
};

} // namespace vyre::graphics
