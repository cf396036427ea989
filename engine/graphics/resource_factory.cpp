/*
 * Builds the shared graphics objects once and hands them out again: the standard states at
 * construction, samplers when first asked for.
 */
#include "engine/graphics/resource_factory.h"

#include "engine/graphics/device.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/state_objects.h"

namespace vyre::graphics {

namespace {

// Gives the base factory a layout object to return; it adds nothing to input_layout.
class empty_input_layout : public input_layout {};

constexpr std::size_t default_sampler_preset = 4;

} // namespace

resource_factory::resource_factory(device& owner)
    : m_device(&owner), m_empty_input_layout(std::make_unique<empty_input_layout>()),
      m_texture_pool(owner) {
    // Made in the body because the state set receives this factory: m_samplers is declared after
    // m_standard_states, so in the initialiser list it would not exist yet.
    m_standard_states = std::make_unique<standard_states>(owner, *this);
}

resource_factory::~resource_factory() = default;

void resource_factory::save_texture(const texture&, const std::filesystem::path&,
                                    image_file_format) {}

input_layout* resource_factory::create_input_layout(const input_layout_desc&,
                                                    native_vertex_shader) {
    return m_empty_input_layout.get();
}

// Preset 4 of the sampler presets: filter 0x14, clamp.
std::shared_ptr<sampler> resource_factory::default_sampler() const {
    return m_standard_states->sampler(default_sampler_preset);
}

// The map entry is added only after the device call succeeds, so an exception there leaves no
// empty sampler behind.
std::shared_ptr<sampler> resource_factory::get_sampler(const sampler_desc& desc) {
    auto found = m_samplers.find(desc);
    if (found == m_samplers.end()) {
        auto made = std::make_shared<sampler>(*m_device, m_device->create_sampler(desc));
        found = m_samplers.emplace(desc, std::move(made)).first;
    }
    return found->second;
}

} // namespace vyre::graphics
