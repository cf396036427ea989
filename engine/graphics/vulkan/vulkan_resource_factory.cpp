/*
 * Passes every texture file to the shared DDS loader, so the device kept by the constructor must
 * outlive the factory, which holds it by plain pointer.
 */
#include "engine/graphics/vulkan/vulkan_resource_factory.h"

#include "engine/graphics/dds_reader.h"

namespace vyre::graphics::vulkan {

vulkan_resource_factory::vulkan_resource_factory(device& owner)
    : resource_factory(owner), m_device(&owner) {}

std::shared_ptr<texture> vulkan_resource_factory::load_texture(const std::filesystem::path& path,
                                                               std::uint32_t, int halve_count) {
    return load_dds_texture(*m_device, path, halve_count);
}

} // namespace vyre::graphics::vulkan
