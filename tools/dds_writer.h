#pragma once
// Writes 2D DDS textures of one slice, as the engine's DDS reader reads them: R8G8B8A8
// (format 28) with the legacy header, every other format with the DX10 header. The levels
// are checked against the reader's size rule first, so a tool cannot write a file the
// engine refuses.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/graphics/resource_descs.h"

namespace vyre::tools {

// A one-level R8G8B8A8 (format 28) 2D texture of this size.
graphics::texture_desc rgba8_image_desc(std::uint32_t width, std::uint32_t height);

// The bytes of one mip level, top level first.
using dds_level = std::vector<std::byte>;

// Raises any_error for a description the reader would refuse (size, mip count, format,
// depth or array size) or a level whose byte count is not the reader's.
std::vector<std::byte> encode_dds(const graphics::texture_desc& desc,
                                  const std::vector<dds_level>& levels);

// encode_dds written to `path` (folders created); a failed write raises the stream's error.
void write_dds(const std::filesystem::path& path, const graphics::texture_desc& desc,
               const std::vector<dds_level>& levels);

} // namespace vyre::tools
