/*
 * Gives one constant section its memory, either as a window of the ring or as a buffer of its own.
 * The constructor decides by whether the ring holds buffers, and later calls tell the two cases
 * apart by m_own_buffer. A ring section is written between the ring's map_current and
 * unmap_and_advance.
 */
#include "engine/graphics/constant_stream_section.h"

#include <limits>

#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

constant_stream_section::constant_stream_section(device& owner, constant_buffer_ring& ring,
                                                 std::uint32_t size)
    : m_ring(&ring), m_size(size) {
    if (ring.has_buffers()) {
        // The native handle stays at its default until the first map, since the slot is not known
        // yet.
        m_offset = ring.allocate(size);
        m_ring_offset = m_offset;
        return;
    }
    if (size > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        throw VYRE_GRAPHICS_ERROR("size <= INT_MAX", "constant section too large to map");
    }
    m_own_buffer = std::make_unique<buffer>(
        owner, buffer_desc{size, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0},
        nullptr);
    m_native = m_own_buffer->native();
}

void* constant_stream_section::map(device_context& context) {
    m_context = &context;
    if (m_own_buffer) {
        m_mapped = context
                       .map(m_native, 0, map_type::write_discard, 0, static_cast<int>(m_size), 0)
                       .data;
        return m_mapped;
    }
    auto* base = static_cast<unsigned char*>(m_ring->mapped_base());
    if (base == nullptr) {
        throw VYRE_GRAPHICS_ERROR("ring.mapped_base() != nullptr",
                                  "constant section mapped while its ring is unmapped");
    }
    // The ring moves to another slot each frame, so the handle is fetched at every map; the offset
    // is the same in every slot.
    m_native = m_ring->current_buffer()->native();
    m_offset = static_cast<std::uint32_t>(m_ring_offset);
    m_mapped = base + m_offset;
    return m_mapped;
}

void constant_stream_section::unmap(device_context& context) {
    if (!m_own_buffer) {
        return;
    }
    context.unmap(m_native, 0);
    m_mapped = nullptr;
}

} // namespace vyre::graphics
