#pragma once
// Texture files and input layouts on Direct3D 11. Textures are DDS files, read by the
// shared reader; layouts are made once per description and vertex-shader signature and
// kept for the factory's life, so programs made again (the scaler after a resize) reuse
// them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/dx/dx_input_layout.h"
#include "engine/graphics/resource_factory.h"

namespace vyre::graphics::dx {

class dx_device;

class dx_resource_factory : public resource_factory {
public:
    explicit dx_resource_factory(dx_device& owner);

    // The format argument is the file's to decide.
    std::shared_ptr<texture> load_texture(const std::filesystem::path& path, std::uint32_t format,
                                          int halve_count) override;
    // An empty description gives the one layout with no native object.
    input_layout* create_input_layout(const input_layout_desc& desc,
                                      native_vertex_shader vertex_shader) override;

    std::size_t cached_layouts() const { return m_layouts.size(); }

private:
    using element_key = std::tuple<std::string, std::uint32_t, std::uint32_t, std::uint32_t,
                                   std::uint32_t, std::uint8_t, std::uint32_t>;
    using layout_key = std::tuple<std::uint64_t, std::vector<element_key>, std::string>;

    dx_device* m_device;
    dx_input_layout m_empty{nullptr};
    std::map<layout_key, std::unique_ptr<dx_input_layout>> m_layouts;
};

} // namespace vyre::graphics::dx
