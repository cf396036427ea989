/*
 * Builds the buffer descriptions and initial contents for vertex and index buffers, then leaves
 * creation to the buffer member. Whether data was passed decides how a buffer starts and, for
 * indices, also its usage.
 */
#include "engine/graphics/vertex_buffer.h"

#include <limits>

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

namespace {

// A buffer made with data gets it as its initial contents; without, it starts undefined.
// Used as a temporary only: the pointer refers to its own member.
struct initial_data {
    // Null data gives a null pointer rather than a description with null contents. The temporary
    // lives until the end of the member initialiser, which covers the buffer constructor's call.
    explicit initial_data(const void* data) : desc{data, 0, 0}, pointer(data ? &desc : nullptr) {}
    subresource_data desc;
    const subresource_data* pointer;
};

std::uint32_t index_bytes(std::uint32_t count) {
    // Multiplied in 64 bits so the check sees the true size: 2147483647 indices give 4294967294
    // bytes and pass, one more gives 4294967296 and throws.
    const std::uint64_t bytes = std::uint64_t{count} * 2;
    if (bytes > std::numeric_limits<std::uint32_t>::max()) {
        throw VYRE_GRAPHICS_ERROR("count * 2 <= UINT32_MAX", "index buffer too large");
    }
    return static_cast<std::uint32_t>(bytes);
}

buffer_desc index_buffer_desc(const std::uint16_t* indices, std::uint32_t count) {
    // Immutable buffers must get their contents at creation, so a null pointer has to select
    // dynamic usage.
    return {index_bytes(count),
            indices != nullptr ? resource_usage::immutable : resource_usage::dynamic,
            bind_flags::index_buffer, 0, 2};
}

} // namespace

basic_vertex_buffer::basic_vertex_buffer(device& owner, const buffer_desc& desc,
                                         const void* data, input_layout_desc layout)
    : m_buffer(owner, desc, initial_data(data).pointer),
      m_layout(std::move(layout)),
      m_stride(desc.structure_stride) {}

dynamic_vertex_buffer::dynamic_vertex_buffer(device& owner, const void* data, std::uint32_t size,
                                             const input_layout_desc& layout)
    : basic_vertex_buffer(owner,
                          {size, resource_usage::dynamic, bind_flags::vertex_buffer, 0,
                           layout.strides[0]},
                          data, layout) {
    // The base has already created the GPU buffer from the same bytes; without data the copy stays
    // empty, whatever the size.
    if (data != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_cpu_copy.assign(bytes, bytes + size);
    }
}

index_buffer::index_buffer(device& owner, const std::uint16_t* indices, std::uint32_t count)
    : m_buffer(owner, index_buffer_desc(indices, count), initial_data(indices).pointer),
      m_count(count) {}

} // namespace vyre::graphics
