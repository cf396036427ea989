/*
 * Hands texture loading to the shared DDS reader and turns layout descriptions into native input
 * layouts that the factory owns.
 */
#include "engine/graphics/dx12/dx12_resource_factory.h"

#include "engine/graphics/dds_reader.h"
#include "engine/graphics/dx12/dx12_input_layout.h"

namespace vyre::graphics::dx12 {

dx12_resource_factory::dx12_resource_factory(device& owner) : resource_factory(owner), m_device(&owner) {}

dx12_resource_factory::~dx12_resource_factory() = default;

std::shared_ptr<texture> dx12_resource_factory::load_texture(const std::filesystem::path& path, std::uint32_t,
                                                             int halve_count) {
    return load_dds_texture(*m_device, path, halve_count);
}

input_layout* dx12_resource_factory::create_input_layout(const input_layout_desc& desc, native_vertex_shader) {
    // The returned raw pointer stays valid as the vector grows, since only the unique_ptr moves
    // and not the layout it holds.
    m_layouts.push_back(std::make_unique<dx12_input_layout>(desc));
    return m_layouts.back().get();
}

} // namespace vyre::graphics::dx12
