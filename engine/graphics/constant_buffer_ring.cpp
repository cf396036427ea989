/*
 * Keeps one dynamic buffer per ring slot and hands out offsets that hold in all of them. Sections
 * are reserved once through allocate and are not given back; each frame then runs map_current, the
 * writes, and unmap_and_advance, in that order. The mapped pointer and the context that mapped it
 * are set and cleared together, and a non-null pointer marks the ring as mapped. On devices
 * without constant buffer offsets the buffer list stays empty, so mapping and allocating throw.
 */
#include "engine/graphics/constant_buffer_ring.h"

#include <limits>

#include "engine/core/format.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/feature_level.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/platform.h"

namespace vyre::graphics {

namespace {

constexpr std::uint64_t section_alignment = 256;

// Runs in the initializer list, so an oversized ring fails before a buffer is created, even on
// devices that get none.
std::uint32_t checked_buffer_size(std::uint32_t size) {
    if (size > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        throw VYRE_GRAPHICS_ERROR("buffer_size <= INT_MAX",
                                  format_message("constant ring buffer of %1% bytes is too "
                                                 "large to map",
                                                 size));
    }
    return size;
}

} // namespace

constant_buffer_ring::constant_buffer_ring(const globals& registry, device& owner,
                                           std::uint32_t buffer_size)
    : m_device(&owner),
      m_offsets_supported(owner.feature_level()->supports_constant_buffer_offsets()),
      m_ring_size(registered_ring_size(registry)),
      m_buffer_size(checked_buffer_size(buffer_size)) {
    if (!m_offsets_supported) {
        return;
    }
    const buffer_desc desc{m_buffer_size, resource_usage::dynamic, bind_flags::constant_buffer,
                           0, 16};
    m_buffers.reserve(static_cast<std::size_t>(m_ring_size));
    for (int slot = 0; slot < m_ring_size; ++slot) {
        m_buffers.push_back(std::make_shared<graphics::buffer>(owner, desc, nullptr));
    }
}

constant_buffer_ring::~constant_buffer_ring() = default;

void constant_buffer_ring::release_buffers() { m_buffers.clear(); }

bool constant_buffer_ring::has_buffers() const { return m_offsets_supported && !m_buffers.empty(); }

const std::shared_ptr<graphics::buffer>& constant_buffer_ring::buffer(int index) const {
    // After release_buffers this rejects every index, so current_buffer() throws as well.
    if (index < 0 || static_cast<std::size_t>(index) >= m_buffers.size()) {
        throw VYRE_GRAPHICS_ERROR("index < buffer count",
                                  format_message("constant ring has no buffer %1%", index));
    }
    return m_buffers[static_cast<std::size_t>(index)];
}

void constant_buffer_ring::map_current(device_context& context) {
    if (m_mapped_base != nullptr) {
        throw VYRE_GRAPHICS_ERROR("mapped_base() == nullptr", "constant ring is already mapped");
    }
    if (!has_buffers()) {
        throw VYRE_GRAPHICS_ERROR("has_buffers()", "constant ring has no buffers to map");
    }
    // Discard leaves the old contents undefined, so a section must be written again in each frame
    // that uses it. The members are set only once map has returned; if it throws, the ring still
    // counts as unmapped.
    const mapped_subresource mapped =
        context.map(current_buffer()->native(), 0, map_type::write_discard, 0,
                    static_cast<int>(m_buffer_size), 0);
    m_mapped_base = mapped.data;
    m_mapped_by = &context;
}

void constant_buffer_ring::unmap_and_advance() {
    if (m_mapped_base == nullptr) {
        throw VYRE_GRAPHICS_ERROR("mapped_base() != nullptr", "constant ring is not mapped");
    }
    // Must come before the index moves, because current_buffer() has to name the buffer that was
    // mapped.
    m_mapped_by->unmap(current_buffer()->native(), 0);
    m_mapped_base = nullptr;
    m_mapped_by = nullptr;
    m_previous = m_current;
    m_current = (m_current + 1) % m_ring_size;
}

std::uint32_t constant_buffer_ring::allocate(std::uint32_t size) {
    if (!has_buffers()) {
        throw VYRE_GRAPHICS_ERROR("has_buffers()",
                                  "constant ring has no buffers to carve sections from");
    }
    // Rounds up to whole 256-byte steps: 300 becomes 512, 256 stays 256. The 64-bit alignment
    // constant widens the sum, so a size near 4 GiB cannot wrap to a small one.
    const std::uint64_t rounded =
        size == 0 ? section_alignment
                  : (size + section_alignment - 1) / section_alignment * section_alignment;
    // Ending exactly at the buffer's end is allowed: with 1024 bytes and position 768, a section
    // of 256 fits and one of 257 throws.
    if (m_write_position + rounded > m_buffer_size) {
        throw VYRE_GRAPHICS_ERROR(
            "write_position + size <= buffer_size",
            format_message("constant section of %1% bytes at offset %2% does not fit the %3% "
                           "bytes of the constant ring",
                           size, m_write_position, m_buffer_size));
    }
    const std::uint32_t offset = m_write_position;
    m_write_position = static_cast<std::uint32_t>(m_write_position + rounded);
    return offset;
}

} // namespace vyre::graphics
