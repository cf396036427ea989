#pragma once
// The standard state set every device gets: six rasterizer, five depth-stencil, nine blend
// and ten sampler presets, created once by the resource factory. Callers name presets by
// kind and index within the kind. A state pointer may be null where the back-end keeps
// states inside its programs.
#include <array>
#include <cstddef>
#include <memory>

namespace vyre::graphics {

class blend_state;
class depth_stencil_state;
class device;
class rasterizer_state;
class resource_factory;
class sampler;

class standard_states {
public:
    static constexpr std::size_t rasterizer_count = 6;
    static constexpr std::size_t depth_stencil_count = 5;
    static constexpr std::size_t blend_count = 9;
    static constexpr std::size_t sampler_count = 10;

    // Creates every preset through the device; samplers come from the factory's cache.
    standard_states(device& owner, resource_factory& factory);
    ~standard_states();
    standard_states(const standard_states&) = delete;
    standard_states& operator=(const standard_states&) = delete;

    rasterizer_state* rasterizer(std::size_t index) const;
    depth_stencil_state* depth_stencil(std::size_t index) const;
    blend_state* blend(std::size_t index) const;
    const std::shared_ptr<graphics::sampler>& sampler(std::size_t index) const;

private:
    std::array<std::unique_ptr<rasterizer_state>, rasterizer_count> m_rasterizers;
    std::array<std::unique_ptr<depth_stencil_state>, depth_stencil_count> m_depth_stencils;
    std::array<std::unique_ptr<blend_state>, blend_count> m_blends;
    std::array<std::shared_ptr<graphics::sampler>, sampler_count> m_samplers;
};

} // namespace vyre::graphics
