#pragma once
// Texture files on Vulkan: DDS only, read by the shared DDS reader and created through the
// device's create_texture. Input layouts are the base's.
#include <filesystem>
#include <memory>

#include "engine/graphics/resource_factory.h"

namespace vyre::graphics::vulkan {

class vulkan_resource_factory : public resource_factory {
public:
    explicit vulkan_resource_factory(device& owner);

    // The format argument is the file's to decide.
    std::shared_ptr<texture> load_texture(const std::filesystem::path& path, std::uint32_t format,
                                          int halve_count) override;

private:
    device* m_device;
};

} // namespace vyre::graphics::vulkan
