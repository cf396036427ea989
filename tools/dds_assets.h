#pragma once
// The texture assets the program ships: each a ".vyreasset" descriptor with its DDS image,
// generated rather than drawn so the data folder can be rebuilt from the sources alone.
// Every image is R8G8B8A8 (format 28) with one level, which every back-end takes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vyre::tools {

struct texture_asset {
    std::string descriptor;  // under the data folder, '/' separators
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The descriptors the program loads by name: the draw-call scene's random-colour texture,
// the HUD panel and the loading screen's image, badge and bar.
const std::vector<texture_asset>& project_texture_assets();

// The descriptor of an R8G8B8A8 image in the descriptor's folder.
std::string texture_descriptor(const std::string& image_file);

// Writes `text` to `path`, creating its folders, replacing what was there.
void write_text_file(const std::filesystem::path& path, const std::string& text);

// The image file beside a descriptor: the same name with ".dds".
std::filesystem::path image_of(const std::filesystem::path& descriptor);

// Writes every asset's descriptor and image under `data_folder`, replacing old ones. Checks
// every output first (output_file.h) and writes nothing when one is refused.
void write_project_texture_assets(const std::filesystem::path& data_folder);

} // namespace vyre::tools
