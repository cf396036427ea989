#pragma once
// A store of vertex or index data in several buffers from which geometry takes ranges.
// Dynamic arrays write through the device at once; static arrays gather the bytes on the
// CPU and make fixed GPU buffers from them in create_buffers, after every geometry has
// been uploaded.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/buffer.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/vertex_buffer.h"

namespace vyre {
class globals;
}

namespace vyre::graphics {

class device;

// The buffer sizes of an array: chunks of `chunk_size` bytes, the last one holding the
// rest. Throws graphics_error unless both sizes are positive.
std::vector<int> vertex_buffer_array_layout(int total_size, int chunk_size);

struct vertex_buffer_allocation {
    int buffer_index = 0;
    int offset = 0;

    friend bool operator==(const vertex_buffer_allocation&,
                           const vertex_buffer_allocation&) = default;
};

class vertex_buffer_array {
public:
    // Ten allocations fill a buffer; the next one goes to the following buffer.
    static constexpr int allocations_per_buffer = 10;

    // Needs the registered platform. Throws graphics_error for a non-positive total or
    // chunk size or a negative stride.
    vertex_buffer_array(const globals& registry, device& owner, int total_size,
                        std::uint32_t bind_flags, bool dynamic, int stride, int chunk_size);
    vertex_buffer_array(const vertex_buffer_array&) = delete;
    vertex_buffer_array& operator=(const vertex_buffer_array&) = delete;

    // Places `size` bytes, copying `data` there when given. Throws graphics_error "Vertex
    // buffer array too small!" when they do not fit the current buffer, for a negative
    // size, and for a static array whose GPU buffers already exist.
    vertex_buffer_allocation allocate(int size, const void* data);

    // Static arrays: makes each fixed GPU buffer from its CPU bytes, then frees those.
    // Does nothing for dynamic arrays or a second time.
    void create_buffers();

    // Null until a static array's buffers are created.
    native_buffer native_buffer_at(int index) const;
    int buffer_count() const { return static_cast<int>(m_sizes.size()); }
    int buffer_size(int index) const;
    int current_buffer() const { return m_current; }
    int current_limit() const { return m_limit; }
    int write_offset(int index) const;
    int stride() const { return m_stride; }
    std::uint32_t bind_flags() const { return m_bind_flags; }
    bool is_dynamic() const { return m_dynamic; }
    // The CPU bytes of a static array's buffer, empty once its buffers exist.
    const std::vector<unsigned char>& cpu_bytes(int index) const;

private:
    std::size_t checked_index(int index) const;
    void move_to_next_buffer();

    device* m_device;
    platform m_platform;
    std::vector<int> m_sizes;
    std::vector<int> m_write_offsets;
    int m_current = 0;
    int m_limit;
    int m_stride;
    std::uint32_t m_bind_flags;
    bool m_dynamic;
    std::vector<std::shared_ptr<buffer>> m_buffers;
    std::vector<std::vector<unsigned char>> m_cpu_bytes;
    int m_allocations = 0;
};

// A range of one buffer of an array. The native buffer is asked of the array on every call:
// a static array makes its buffers only after the ranges have been allocated.
class vertex_buffer_segment final : public vertex_buffer {
public:
    // Allocates `size` bytes of the array, copying `data` there when given.
    vertex_buffer_segment(vertex_buffer_array& array, int size, const void* data);

    native_buffer native() const override { return m_array->native_buffer_at(m_buffer_index); }
    std::uint32_t stride() const override { return static_cast<std::uint32_t>(m_array->stride()); }
    std::uint32_t offset() const override { return m_offset; }
    std::uint32_t size() const override { return m_size; }
    std::uint32_t index_format() const override;
    int buffer_index() const { return m_buffer_index; }

private:
    vertex_buffer_array* m_array;
    std::uint32_t m_offset;
    std::uint32_t m_size;
    int m_buffer_index;
};

} // namespace vyre::graphics
