#pragma once
// The DDS reader every back-end loads textures with: 2D textures of one slice, legacy or
// DX10 header, with their mip chain. Files come from the data folder or an archive, so
// every field is checked before any texel is pointed at; a bad file raises graphics_error.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

class device;
class texture;

struct dds_image {
    // {w, h, depth 1, levels, array 1, format, 1 sample, quality 0, default usage,
    // shader-resource binding, misc 0}.
    texture_desc desc;
    // One per mip level, pointing into the parsed bytes; slice pitch is the level's size.
    std::vector<subresource_data> levels;
};

// `halve_count` top levels are skipped (never the last), halving the size each time.
dds_image parse_dds(std::span<const std::byte> file, int halve_count);

struct dds_texture {
    native_texture native;
    texture_desc desc;
};

// Makes the native texture from the description and one subresource_data per level.
using dds_texture_creator =
    std::function<native_texture(const texture_desc& desc, const subresource_data* levels)>;

// Parses the bytes and hands the result to `create`; the bytes must stay alive until it
// returns.
dds_texture create_dds_texture_from_memory(const void* data, std::size_t size, int halve_count,
                                           const dds_texture_creator& create);

// What every factory's load_texture does with a DDS file: read it whole through the file
// lookup, create the texture through the device and wrap it. Errors name the file.
std::shared_ptr<texture> load_dds_texture(device& owner, const std::filesystem::path& path,
                                          int halve_count);

} // namespace vyre::graphics
