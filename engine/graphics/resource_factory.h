#pragma once
// Texture files, input layouts and the device's shared caches (samplers, the standard state
// set, the texture pool, the empty input layout). Owned by the device.
//
// The base constructor creates states and samplers through the device's virtual functions,
// so a back-end creates its factory only once everything those calls touch exists (in the
// most-derived device's constructor body or its initialisation), and destroys it before
// its native teardown.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/standard_states.h"
#include "engine/graphics/state_descs.h"
#include "engine/graphics/texture_pool.h"

namespace vyre::graphics {

class device;
class input_layout;
class sampler;
class texture;
struct input_layout_desc;
enum class image_file_format;

class resource_factory {
public:
    explicit resource_factory(device& owner);
    virtual ~resource_factory();
    resource_factory(const resource_factory&) = delete;
    resource_factory& operator=(const resource_factory&) = delete;

    virtual std::shared_ptr<texture> load_texture(const std::filesystem::path& path,
                                                  std::uint32_t format, int halve_count) = 0;
    // Does nothing; nothing calls it.
    virtual void save_texture(const texture& image, const std::filesystem::path& path,
                              image_file_format file_format);
    // Owned by the factory. The base returns the one empty layout; the vertex shader is
    // what a back-end builds the layout against, where it needs one.
    virtual input_layout* create_input_layout(const input_layout_desc& desc,
                                              native_vertex_shader vertex_shader);

    // One sampler per distinct description, shared.
    std::shared_ptr<sampler> get_sampler(const sampler_desc& desc);
    const standard_states& standard_state_set() const { return *m_standard_states; }
    // Linear minification and magnification, point mip, clamped: the comparison-free twin
    // of the shadow sampler, which the geometries sample with.
    std::shared_ptr<sampler> default_sampler() const;
    graphics::texture_pool& texture_pool() { return m_texture_pool; }

private:
    device* m_device;
    // Declared in reverse order of release: pooled textures first, the empty layout last.
    std::unique_ptr<input_layout> m_empty_input_layout;
    std::unique_ptr<standard_states> m_standard_states;
    std::map<sampler_desc, std::shared_ptr<sampler>, sampler_desc_less> m_samplers;
    graphics::texture_pool m_texture_pool;
};

} // namespace vyre::graphics
