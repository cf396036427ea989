#pragma once
// Texture assets: a ".vyreasset" descriptor, in config-node text, names the image file and
// optionally the format it must have. Registered in the globals; keeps no textures, so
// every holder's texture lives exactly as long as the holder keeps it.
//
//     // images/hud/hud.vyreasset
//     texture {
//         file "hud.dds"   // relative to this descriptor's folder
//         format 28        // optional: the DXGI code the image must have; 0 or absent = as stored
//     }
#include <filesystem>
#include <memory>
#include <string_view>

namespace vyre::graphics {
class device;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::assets {

// The descriptor's keys, all of them.
namespace descriptor_keys {
inline constexpr char texture[] = "texture";
inline constexpr char file[] = "file";
inline constexpr char format[] = "format";
} // namespace descriptor_keys

class texture_loader {
public:
    texture_loader(std::filesystem::path data_folder, device& owner);

    // `name` is the descriptor's path under the data folder. Descriptors and images are
    // found through the file lookup (mounted archives, then the disk). Raises the lookup's,
    // the config-node getters' or the image loader's error, or graphics_error naming the
    // descriptor when the image's format is not the one it asks for.
    std::shared_ptr<texture> load(std::string_view name) const;
    // The path `load` reads the descriptor `name` from: the data folder / name. Files that
    // belong beside an asset are found from it.
    std::filesystem::path resolve(std::string_view name) const;

private:
    std::filesystem::path m_data_folder;
    device* m_device;
};

} // namespace vyre::graphics::assets
