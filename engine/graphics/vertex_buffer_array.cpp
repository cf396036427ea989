/*
 * Splits a byte total into chunk-sized buffers and hands out ranges from them in sequence. A
 * cursor names the current buffer, and each buffer has its own write offset; allocate places a
 * range there, then advances the offset and perhaps the cursor. Dynamic arrays own GPU buffers
 * from construction, whereas static ones fill CPU vectors until create_buffers turns them into
 * immutable buffers, so all static allocations must come before that call. Segments wrap one
 * allocation and look up its native buffer through the array.
 */
#include "engine/graphics/vertex_buffer_array.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

namespace {

// The HUD-only platform keeps every range 16-byte aligned.
std::int64_t advance_of(int size, platform value) {
    if (value != platform::hud_only) {
        return size;
    }
    // Rounds up to a multiple of 16: 20 bytes advance by 32, 16 by 16. An empty range still takes
    // 16, so the next one gets a different offset. The 64-bit sum keeps the added 15 from
    // overflowing.
    return size == 0 ? 16 : (std::int64_t{size} + 15) / 16 * 16;
}

} // namespace

std::vector<int> vertex_buffer_array_layout(int total_size, int chunk_size) {
    if (total_size <= 0 || chunk_size <= 0) {
        throw VYRE_GRAPHICS_ERROR("total_size > 0 && chunk_size > 0",
                                  format_message("vertex buffer array of %1% bytes in chunks "
                                                 "of %2% bytes",
                                                 total_size, chunk_size));
    }
    std::vector<int> sizes;
    // 2500 bytes in chunks of 1000 give 1000, 1000 and 500. The checks above guarantee at least
    // one entry, which the constructor relies on when it reads the front.
    for (int remaining = total_size; remaining > 0; remaining -= chunk_size) {
        sizes.push_back(std::min(chunk_size, remaining));
    }
    return sizes;
}

vertex_buffer_array::vertex_buffer_array(const globals& registry, device& owner, int total_size,
                                         std::uint32_t bind_flags, bool dynamic, int stride,
                                         int chunk_size)
    : m_device(&owner),
      m_platform(registered_platform(registry)),
      m_sizes(vertex_buffer_array_layout(total_size, chunk_size)),
      m_write_offsets(m_sizes.size(), 0),
      m_limit(m_sizes.front()),
      m_stride(stride),
      m_bind_flags(bind_flags),
      m_dynamic(dynamic) {
    if (stride < 0) {
        throw VYRE_GRAPHICS_ERROR("stride >= 0", "vertex buffer array with a negative stride");
    }
    // Just one of the two stores is filled: GPU buffers for dynamic arrays, zeroed CPU vectors for
    // static ones. Later code tells the states apart by which of them is empty.
    for (const int size : m_sizes) {
        if (dynamic) {
            const buffer_desc desc{static_cast<std::uint32_t>(size), resource_usage::dynamic,
                                   bind_flags, 0, static_cast<std::uint32_t>(stride)};
            m_buffers.push_back(std::make_shared<buffer>(owner, desc, nullptr));
        } else {
            m_cpu_bytes.emplace_back(static_cast<std::size_t>(size));
        }
    }
}

vertex_buffer_allocation vertex_buffer_array::allocate(int size, const void* data) {
    if (size < 0) {
        throw VYRE_GRAPHICS_ERROR("size >= 0", "negative vertex buffer allocation");
    }
    // After create_buffers the CPU vectors are gone, so a late static allocation would have
    // nowhere to write.
    if (!m_dynamic && !m_buffers.empty()) {
        throw VYRE_GRAPHICS_ERROR("!buffers_created", "static vertex buffer array is already "
                                                      "on the GPU");
    }
    const bool last = m_current == buffer_count() - 1;
    const auto current_offset = [this] {
        return std::int64_t{m_write_offsets[static_cast<std::size_t>(m_current)]};
    };
    // Running out of space moves on from the last buffer only, wrapping to the first. In an
    // earlier buffer, a range that does not fit goes straight to the throw below. The sum is
    // 64-bit, so an offset near INT_MAX cannot wrap past the check.
    if (last && current_offset() + size > m_limit) {
        move_to_next_buffer();
    }
    // Checked again because the buffer just entered may be too full as well; with a single buffer,
    // the move leads back to the same one.
    if (current_offset() + size > m_limit) {
        throw graphics_error("Vertex buffer array too small!");
    }
    const auto index = static_cast<std::size_t>(m_current);
    const int offset = m_write_offsets[index];
    if (data != nullptr && size > 0) {
        if (m_dynamic) {
            m_device->update_buffer(m_buffers[index]->native(), static_cast<std::uint32_t>(offset),
                                    static_cast<std::uint32_t>(size), data);
        } else {
            std::memcpy(m_cpu_bytes[index].data() + offset, data, static_cast<std::size_t>(size));
        }
    }
    // The advance may pass the limit (16-byte rounding); the next fit check catches that.
    m_write_offsets[index] = static_cast<int>(std::min<std::int64_t>(
        offset + advance_of(size, m_platform), std::numeric_limits<int>::max()));
    // Captured before the cursor may move, so the result names the buffer that holds the data.
    const vertex_buffer_allocation result{m_current, offset};
    // The tenth allocation advances the cursor even if space is left, so the eleventh starts in
    // the following buffer.
    if (++m_allocations == allocations_per_buffer) {
        move_to_next_buffer();
    }
    return result;
}

// Wraps from the last buffer to the first and takes over the new buffer's limit, as the last chunk
// may be smaller. Write offsets are kept, so a revisited buffer continues behind its earlier
// ranges.
void vertex_buffer_array::move_to_next_buffer() {
    m_allocations = 0;
    m_current = (m_current + 1) % buffer_count();
    m_limit = m_sizes[static_cast<std::size_t>(m_current)];
}

void vertex_buffer_array::create_buffers() {
    if (m_dynamic || !m_buffers.empty()) {
        return;
    }
    // Whole chunks are uploaded, including bytes no allocation wrote, which are still zero.
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        const buffer_desc desc{static_cast<std::uint32_t>(m_sizes[i]), resource_usage::immutable,
                               m_bind_flags, 0, static_cast<std::uint32_t>(m_stride)};
        const subresource_data initial{m_cpu_bytes[i].data(), 0, 0};
        m_buffers.push_back(std::make_shared<buffer>(*m_device, desc, &initial));
    }
    m_cpu_bytes.clear();
    m_cpu_bytes.shrink_to_fit();
}

std::size_t vertex_buffer_array::checked_index(int index) const {
    if (index < 0 || index >= buffer_count()) {
        throw VYRE_GRAPHICS_ERROR("index < buffer_count()",
                                  format_message("vertex buffer array has no buffer %1%", index));
    }
    return static_cast<std::size_t>(index);
}

native_buffer vertex_buffer_array::native_buffer_at(int index) const {
    const std::size_t checked = checked_index(index);
    // A static array has no buffers before create_buffers, so a valid index can still lie beyond
    // the vector; an invalid one has already thrown.
    return checked < m_buffers.size() ? m_buffers[checked]->native() : native_buffer{};
}

int vertex_buffer_array::buffer_size(int index) const { return m_sizes[checked_index(index)]; }

int vertex_buffer_array::write_offset(int index) const {
    return m_write_offsets[checked_index(index)];
}

const std::vector<unsigned char>& vertex_buffer_array::cpu_bytes(int index) const {
    // Static, so the returned reference stays valid when there are no CPU bytes, as in dynamic
    // arrays.
    static const std::vector<unsigned char> none;
    const std::size_t checked = checked_index(index);
    return checked < m_cpu_bytes.size() ? m_cpu_bytes[checked] : none;
}

// Stores the requested size, not the rounded advance. The segment keeps a pointer to the array,
// which must outlive it.
vertex_buffer_segment::vertex_buffer_segment(vertex_buffer_array& array, int size,
                                             const void* data)
    : m_array(&array) {
    const vertex_buffer_allocation placed = array.allocate(size, data);
    m_offset = static_cast<std::uint32_t>(placed.offset);
    m_size = static_cast<std::uint32_t>(size);
    m_buffer_index = placed.buffer_index;
}

std::uint32_t vertex_buffer_segment::index_format() const {
    return (m_array->bind_flags() & bind_flags::index_buffer) != 0 ? index_format_r16_uint : 0;
}

} // namespace vyre::graphics
