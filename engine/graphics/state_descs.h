#pragma once
// Descriptions of samplers and of the blend, rasterizer and depth-stencil states. Each
// record's member initialisers give its default; "switch" fields use 0 for on.
#include <array>
#include <cstdint>

#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

enum class texture_address_mode : std::uint32_t {
    wrap = 1,
    mirror = 2,
    clamp = 3,
    border = 4,
    mirror_once = 5,
};

enum class comparison_function : std::uint32_t {
    never = 1,
    less = 2,
    equal = 3,
    less_equal = 4,
    greater = 5,
    not_equal = 6,
    greater_equal = 7,
    always = 8,
};

enum class fill_mode : std::uint32_t { solid = 0, wireframe = 1 };

enum class cull_mode : std::uint32_t { back = 0, front = 1, none = 2 };

enum class depth_write_mode : std::uint32_t { write = 0, no_write = 1 };

// Low 8 bits: a Direct3D 11 filter code. The engine's own bit 8 lowers the maximum LOD by
// one level on Direct3D 11.
inline constexpr std::uint32_t filter_lower_max_lod = 0x100;

struct sampler_desc {
    std::uint32_t filter = 0;
    texture_address_mode address_u = texture_address_mode::wrap;
    texture_address_mode address_v = texture_address_mode::wrap;
    texture_address_mode address_w = texture_address_mode::wrap;
    float mip_lod_bias = 0.0f;
    std::uint32_t max_anisotropy = 0;
    comparison_function comparison = comparison_function::never;
    std::array<float, 4> border_colour{};
    float min_lod = 0.0f;
    float max_lod = 0.0f;

    friend bool operator==(const sampler_desc&, const sampler_desc&) = default;
};

// The sampler cache's key order: declaration order, integers signed, floats by less-than.
struct sampler_desc_less {
    bool operator()(const sampler_desc& a, const sampler_desc& b) const;
};

// Blend factors and operations, Direct3D 11 numbering.
namespace blend_factor {
inline constexpr std::uint32_t zero = 1;
inline constexpr std::uint32_t one = 2;
inline constexpr std::uint32_t source_alpha = 5;
inline constexpr std::uint32_t inverse_source_alpha = 6;
} // namespace blend_factor
namespace blend_operation {
inline constexpr std::uint32_t add = 1;
} // namespace blend_operation

struct render_target_blend_desc {
    std::uint32_t blend = switch_off;
    std::uint32_t source_blend = blend_factor::one;
    std::uint32_t destination_blend = blend_factor::zero;
    std::uint32_t blend_operation = blend_operation::add;
    std::uint32_t source_blend_alpha = blend_factor::one;
    std::uint32_t destination_blend_alpha = blend_factor::zero;
    std::uint32_t blend_operation_alpha = blend_operation::add;
    std::uint8_t write_mask = 15;

    friend bool operator==(const render_target_blend_desc&,
                           const render_target_blend_desc&) = default;
};
static_assert(sizeof(render_target_blend_desc) == 32);

struct blend_desc {
    std::uint32_t alpha_to_coverage = switch_off;
    std::uint32_t independent_blend = switch_off;
    std::array<render_target_blend_desc, 8> render_targets{};

    friend bool operator==(const blend_desc&, const blend_desc&) = default;
};

struct rasterizer_desc {
    graphics::fill_mode fill_mode = fill_mode::solid;
    graphics::cull_mode cull_mode = cull_mode::back;
    std::uint32_t front_counter_clockwise = 0;
    std::int32_t depth_bias = 0;
    float depth_bias_clamp = 0.0f;
    float slope_scaled_depth_bias = 0.0f;
    std::uint32_t depth_clip = switch_on;
    std::uint32_t scissor = switch_off;
    std::uint32_t multisample = switch_on;
    std::uint32_t antialiased_line = switch_on;

    friend bool operator==(const rasterizer_desc&, const rasterizer_desc&) = default;
};

// Stencil operations, Direct3D 11 numbering.
namespace stencil_operation {
inline constexpr std::uint32_t keep = 1;
} // namespace stencil_operation

struct stencil_face_desc {
    std::uint32_t fail_operation = stencil_operation::keep;
    std::uint32_t depth_fail_operation = stencil_operation::keep;
    std::uint32_t pass_operation = stencil_operation::keep;
    comparison_function function = comparison_function::always;

    friend bool operator==(const stencil_face_desc&, const stencil_face_desc&) = default;
};

struct depth_stencil_desc {
    std::uint32_t depth = switch_on;
    graphics::depth_write_mode depth_write_mode = depth_write_mode::write;
    comparison_function depth_function = comparison_function::less;
    std::uint32_t stencil = switch_off;
    std::uint8_t stencil_read_mask = 0xFF;
    std::uint8_t stencil_write_mask = 0xFF;
    stencil_face_desc front_face{};
    stencil_face_desc back_face{};

    friend bool operator==(const depth_stencil_desc&, const depth_stencil_desc&) = default;
};

} // namespace vyre::graphics
