#pragma once
// Constant data of one draw or pass, written every frame. Where the device binds windows
// of a larger buffer, the section is a fixed window of each slot of the constant ring and
// its memory lies inside the ring's mapped frame buffer; elsewhere it owns a small dynamic
// buffer that is mapped with discard.
#include <cstdint>
#include <memory>

#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer.h"

namespace vyre::graphics {

class constant_buffer_ring;
class device;
class device_context;

class constant_stream_section final : public constant_buffer {
public:
    // Reserves the section in the ring when the ring holds buffers (rounded up to 256
    // bytes; throws graphics_error past the ring's end), else creates its own buffer.
    constant_stream_section(device& owner, constant_buffer_ring& ring, std::uint32_t size);

    // The section's memory for writing. A ring section needs the ring's current slot
    // mapped (throws graphics_error otherwise) and makes no device call, so sections may
    // be mapped from several threads at once, each by one.
    void* map(device_context& context);
    // Unmaps an own buffer; a ring section stays inside the mapped frame buffer, which the
    // ring unmaps as a whole.
    void unmap(device_context& context);
    void clear_mapped_pointer() { m_mapped = nullptr; }
    void* mapped() const { return m_mapped; }

    bool owns_buffer() const { return m_own_buffer != nullptr; }
    // -1 for a section with its own buffer.
    std::int64_t ring_offset() const { return m_ring_offset; }

    // The ring slot's buffer of the last map for a ring section.
    native_buffer native() const override { return m_native; }
    // As requested, not as reserved.
    std::uint32_t size() const override { return m_size; }
    std::uint32_t offset() const override { return m_offset; }

private:
    constant_buffer_ring* m_ring;
    device_context* m_context = nullptr;
    native_buffer m_native{};
    std::uint32_t m_size;
    std::uint32_t m_offset = 0;
    void* m_mapped = nullptr;
    std::unique_ptr<buffer> m_own_buffer;
    std::int64_t m_ring_offset = -1;
};

} // namespace vyre::graphics
