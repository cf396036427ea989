#pragma once
// The pipeline state block of a device context: filled by callers, read when the context
// applies it. Pointers are not owning.
#include <array>
#include <cstdint>

#include "engine/graphics/inline_list.h"
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class blend_state;
class depth_stencil_state;
class input_layout;
class rasterizer_state;

// Direct3D numbering.
namespace primitive_topology {
inline constexpr std::uint32_t triangle_list = 4;
inline constexpr std::uint32_t triangle_strip = 5;
} // namespace primitive_topology

inline constexpr std::size_t max_vertex_streams = 4;
inline constexpr std::size_t max_render_targets = 4;

struct device_context_state {
    graphics::rasterizer_state* rasterizer_state = nullptr;
    graphics::depth_stencil_state* depth_stencil_state = nullptr;
    std::uint32_t stencil_reference = 0;
    graphics::blend_state* blend_state = nullptr;
    std::array<float, 4> blend_factor{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t sample_mask = 0xFFFFFFFF;
    std::uint32_t primitive_topology = 0;
    graphics::input_layout* input_layout = nullptr;
    native_buffer index_buffer{};
    std::uint32_t index_format = 0;  // 0 means 57, R16_UINT
    std::uint32_t index_offset = 0;
    inline_list<native_buffer, max_vertex_streams> vertex_buffers{};
    inline_list<std::uint32_t, max_vertex_streams> vertex_strides{};
    inline_list<std::uint32_t, max_vertex_streams> vertex_offsets{};
    inline_list<native_render_target_view, max_render_targets> render_targets{};
    native_depth_stencil_view depth_stencil_view{};
    native_shading_program program{};

    void reset_state();
    // Exactly one vertex stream: the three vertex lists become one entry long.
    void set_vertex_buffer(native_buffer buffer, std::uint32_t stride, std::uint32_t offset);
    // Exactly one render target entry; a new entry is null, the caller stores its view.
    void use_one_render_target();
};

} // namespace vyre::graphics
