#include "engine/graphics/standard_states.h"

#include <cstdint>

#include "engine/graphics/device.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/state_objects.h"

namespace vyre::graphics {

namespace {

rasterizer_desc rasterizer_preset(fill_mode fill, cull_mode cull, std::uint32_t depth_clip) {
    rasterizer_desc desc;
    desc.fill_mode = fill;
    desc.cull_mode = cull;
    desc.depth_clip = depth_clip;
    return desc;
}

depth_stencil_desc depth_stencil_preset(std::uint32_t depth, depth_write_mode writes,
                                        comparison_function function) {
    depth_stencil_desc desc;
    desc.depth = depth;
    desc.depth_write_mode = writes;
    desc.depth_function = function;
    return desc;
}

struct blend_factors {
    std::uint32_t source;
    std::uint32_t destination;
    std::uint32_t source_alpha;
    std::uint32_t destination_alpha;
    std::uint8_t write_mask = 15;
};

// Only render target 0 blends; the other targets keep the default record.
blend_desc blend_preset(const blend_factors& factors) {
    blend_desc desc;
    render_target_blend_desc& target = desc.render_targets[0];
    target.blend = switch_on;
    target.source_blend = factors.source;
    target.destination_blend = factors.destination;
    target.blend_operation = blend_operation::add;
    target.source_blend_alpha = factors.source_alpha;
    target.destination_blend_alpha = factors.destination_alpha;
    target.blend_operation_alpha = blend_operation::add;
    target.write_mask = factors.write_mask;
    return desc;
}

sampler_desc sampler_preset(std::uint32_t filter, texture_address_mode address,
                            comparison_function comparison = comparison_function::never) {
    sampler_desc desc;
    desc.filter = filter;
    desc.address_u = address;
    desc.address_v = address;
    desc.address_w = address;
    desc.mip_lod_bias = 0.0f;
    desc.max_anisotropy = 16;
    desc.comparison = comparison;
    desc.border_colour = {0.0f, 0.0f, 0.0f, 0.0f};
    desc.min_lod = -1000.0f;
    desc.max_lod = 1000.0f;
    return desc;
}

} // namespace

standard_states::standard_states(device& owner, resource_factory& factory) {
    using enum fill_mode;
    const std::array<rasterizer_desc, rasterizer_count> rasterizers{
        rasterizer_preset(solid, cull_mode::back, switch_on),
        rasterizer_preset(solid, cull_mode::back, switch_off),
        rasterizer_preset(solid, cull_mode::front, switch_off),
        rasterizer_preset(solid, cull_mode::none, switch_on),
        rasterizer_preset(wireframe, cull_mode::none, switch_on),
        rasterizer_preset(wireframe, cull_mode::none, switch_off),
    };
    for (std::size_t i = 0; i < rasterizer_count; ++i) {
        m_rasterizers[i] = owner.create_rasterizer_state(rasterizers[i]);
    }

    const auto writes = depth_write_mode::write;
    const auto no_writes = depth_write_mode::no_write;
    const std::array<depth_stencil_desc, depth_stencil_count> depth_stencils{
        depth_stencil_preset(switch_on, writes, comparison_function::less),
        depth_stencil_preset(switch_on, writes, comparison_function::less_equal),
        depth_stencil_preset(switch_off, no_writes, comparison_function::less),
        depth_stencil_preset(switch_on, no_writes, comparison_function::less),
        depth_stencil_preset(switch_off, writes, comparison_function::less),
    };
    for (std::size_t i = 0; i < depth_stencil_count; ++i) {
        m_depth_stencils[i] = owner.create_depth_stencil_state(depth_stencils[i]);
    }

    using namespace blend_factor;
    const std::array<blend_desc, blend_count> blends{
        blend_desc{},
        blend_preset({source_alpha, inverse_source_alpha, source_alpha, inverse_source_alpha}),
        blend_preset({one, inverse_source_alpha, zero, inverse_source_alpha}),
        blend_preset({one, inverse_source_alpha, zero, inverse_source_alpha}),
        blend_preset({one, one, one, one}),
        blend_preset({source_alpha, one, source_alpha, one}),
        blend_preset({one, one, zero, one}),
        blend_preset({source_alpha, inverse_source_alpha, zero, inverse_source_alpha}),
        blend_preset({source_alpha, one, zero, one, 0}),
    };
    for (std::size_t i = 0; i < blend_count; ++i) {
        m_blends[i] = owner.create_blend_state(blends[i]);
    }

    const auto clamp = texture_address_mode::clamp;
    const auto wrap = texture_address_mode::wrap;
    const auto less_equal = comparison_function::less_equal;
    const std::array<sampler_desc, sampler_count> samplers{
        sampler_preset(21, clamp),  sampler_preset(256, clamp),
        sampler_preset(0, clamp),   sampler_preset(276, clamp),
        sampler_preset(20, clamp),  sampler_preset(276, wrap),
        sampler_preset(20, wrap),   sampler_preset(21, clamp),
        sampler_preset(384, clamp, less_equal),
        sampler_preset(404, clamp, less_equal),
    };
    for (std::size_t i = 0; i < sampler_count; ++i) {
        m_samplers[i] = factory.get_sampler(samplers[i]);
    }
}

standard_states::~standard_states() = default;

rasterizer_state* standard_states::rasterizer(std::size_t index) const {
    return m_rasterizers.at(index).get();
}

depth_stencil_state* standard_states::depth_stencil(std::size_t index) const {
    return m_depth_stencils.at(index).get();
}

blend_state* standard_states::blend(std::size_t index) const { return m_blends.at(index).get(); }

const std::shared_ptr<graphics::sampler>& standard_states::sampler(std::size_t index) const {
    return m_samplers.at(index);
}

} // namespace vyre::graphics
