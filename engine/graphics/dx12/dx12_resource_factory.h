#pragma once
// Texture files on Direct3D 12: DDS only, read by the shared DDS reader and created
// through the device's create_texture. Input layouts are kept for the factory's life.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/graphics/resource_factory.h"

namespace vyre::graphics::dx12 {

class dx12_input_layout;

class dx12_resource_factory : public resource_factory {
public:
    explicit dx12_resource_factory(device& owner);
    ~dx12_resource_factory() override;

    // The format argument is the file's to decide.
    std::shared_ptr<texture> load_texture(const std::filesystem::path& path, std::uint32_t format,
                                          int halve_count) override;
    input_layout* create_input_layout(const input_layout_desc& desc, native_vertex_shader vertex_shader) override;

private:
    device* m_device;
    std::vector<std::unique_ptr<dx12_input_layout>> m_layouts;
};

} // namespace vyre::graphics::dx12
