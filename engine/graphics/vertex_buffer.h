#pragma once
// Vertex and index data as the draw setup reads it: a native buffer, the stride, where the
// data starts, its size and (for indices) its format.
#include <cstdint>
#include <vector>

#include "engine/graphics/buffer.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class device;

// DXGI R16_UINT, the one index format.
inline constexpr std::uint32_t index_format_r16_uint = 57;

class vertex_buffer {
public:
    vertex_buffer() = default;
    vertex_buffer(const vertex_buffer&) = delete;
    vertex_buffer& operator=(const vertex_buffer&) = delete;
    virtual ~vertex_buffer() = default;

    virtual native_buffer native() const = 0;
    virtual std::uint32_t stride() const = 0;
    virtual std::uint32_t offset() const = 0;
    virtual std::uint32_t size() const = 0;
    // 57 for index data, 0 for vertex data.
    virtual std::uint32_t index_format() const = 0;
};

// Owns its buffer; data from offset 0.
class basic_vertex_buffer : public vertex_buffer {
public:
    basic_vertex_buffer(device& owner, const buffer_desc& desc, const void* data,
                        input_layout_desc layout);

    native_buffer native() const override { return m_buffer.native(); }
    std::uint32_t stride() const override { return m_stride; }
    std::uint32_t offset() const override { return 0; }
    std::uint32_t size() const override { return m_buffer.desc().byte_size; }
    std::uint32_t index_format() const override { return 0; }
    const input_layout_desc& layout() const { return m_layout; }

private:
    buffer m_buffer;
    input_layout_desc m_layout;
    std::uint32_t m_stride;
};

// A dynamic vertex buffer with the layout's stream-0 stride, keeping a copy of the data it
// was made with.
class dynamic_vertex_buffer final : public basic_vertex_buffer {
public:
    // `data` may be null; otherwise it holds `size` bytes.
    dynamic_vertex_buffer(device& owner, const void* data, std::uint32_t size,
                          const input_layout_desc& layout);

    const std::vector<unsigned char>& cpu_copy() const { return m_cpu_copy; }

private:
    std::vector<unsigned char> m_cpu_copy;
};

// 16-bit indices of a triangle list: fixed when made with data, dynamic without.
class index_buffer final : public vertex_buffer {
public:
    static constexpr std::uint32_t topology = 4;

    // `indices` may be null; otherwise it holds `count` indices.
    index_buffer(device& owner, const std::uint16_t* indices, std::uint32_t count);

    native_buffer native() const override { return m_buffer.native(); }
    std::uint32_t stride() const override { return 2; }
    std::uint32_t offset() const override { return 0; }
    std::uint32_t size() const override { return m_buffer.desc().byte_size; }
    std::uint32_t index_format() const override { return index_format_r16_uint; }
    std::uint32_t count() const { return m_count; }

private:
    buffer m_buffer;
    std::uint32_t m_count;
};

} // namespace vyre::graphics
