#pragma once
// Explicit view descriptions; a null description asks the device for the default view of
// the whole resource. Counts may be view_all, which each back-end resolves against the
// resource (array size - first slice, mip levels - first mip) before building its native
// description, so no native layer sees a count it does not document.
#include <cstdint>

namespace vyre::graphics {

// "All" / "the rest" for any count or slice field below.
inline constexpr std::uint32_t view_all = 0xFFFFFFFF;

// The engine's view dimensions, shared by the three records.
namespace view_dimension {
inline constexpr std::uint32_t texture_2d = 4;
inline constexpr std::uint32_t texture_2d_array = 5;
inline constexpr std::uint32_t texture_2d_ms = 6;
inline constexpr std::uint32_t texture_2d_ms_array = 7;
inline constexpr std::uint32_t texture_3d = 8;
inline constexpr std::uint32_t texture_cube = 9;
inline constexpr std::uint32_t texture_cube_array = 10;
inline constexpr std::uint32_t buffer = 11;
inline constexpr std::uint32_t raw_buffer = 12;
} // namespace view_dimension

// Flag of shader_resource_view_desc::flags: the buffer is read as raw 32-bit words.
inline constexpr std::uint32_t shader_resource_view_raw = 1;

struct depth_stencil_view_desc {
    std::uint32_t format = 0;
    std::uint32_t dimension = 0;
    std::uint32_t flags = 0;
    std::uint32_t mip_slice = 0;
    std::uint32_t first_array_slice = 0;
    std::uint32_t array_size = 0;

    friend bool operator==(const depth_stencil_view_desc&,
                           const depth_stencil_view_desc&) = default;
};

// For 3D textures the slice fields give the first W slice and the W size.
struct render_target_view_desc {
    std::uint32_t format = 0;
    std::uint32_t dimension = 0;
    std::uint32_t mip_slice = 0;
    std::uint32_t first_array_slice = 0;
    std::uint32_t array_size = 0;

    friend bool operator==(const render_target_view_desc&,
                           const render_target_view_desc&) = default;
};

// For cube arrays the slice fields give the first face and the cube count; the element
// fields apply to buffers only.
struct shader_resource_view_desc {
    std::uint32_t format = 0;
    std::uint32_t dimension = 0;
    std::uint32_t most_detailed_mip = 0;
    std::uint32_t mip_levels = 0;
    std::uint32_t first_array_slice = 0;
    std::uint32_t array_size = 0;
    std::uint32_t first_element = 0;
    std::uint32_t element_count = 0;
    std::uint32_t flags = 0;

    friend bool operator==(const shader_resource_view_desc&,
                           const shader_resource_view_desc&) = default;
};

} // namespace vyre::graphics
