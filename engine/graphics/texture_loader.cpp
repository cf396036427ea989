#include "engine/graphics/texture_loader.h"

#include <memory>
#include <string>

#include "engine/core/config_node.h"
#include "engine/core/format.h"
#include "engine/core/utf8.h"
#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/texture.h"

namespace vyre::graphics::assets {

namespace {

std::wstring wide(const std::filesystem::path& path) { return from_utf8(path.string()); }

// The node getters have no optional lookup: the first "format" child, as child() would
// find it, or 0 when there is none.
std::uint32_t requested_format(const config_node& block) {
    for (const config_node& entry : block) {
        if (entry.name() != descriptor_keys::format) continue;
        const int format = entry.get_int();
        if (format < 0) {
            exceptions::any_error error("Invalid format value \"" + entry.value() + "\"");
            entry.add_position_context(error);
            throw error;
        }
        return static_cast<std::uint32_t>(format);
    }
    return 0;
}

[[noreturn]] void raise(const std::string& message, const std::wstring& descriptor) {
    graphics_error error(message);
    error.add_context(std::make_shared<exceptions::file_path_context>(descriptor));
    throw error;
}

} // namespace

texture_loader::texture_loader(std::filesystem::path data_folder, device& owner)
    : m_data_folder(std::move(data_folder)), m_device(&owner) {}

std::shared_ptr<texture> texture_loader::load(std::string_view name) const {
    const std::filesystem::path descriptor = resolve(name);
    const std::wstring descriptor_path = wide(descriptor);
    const config_node root(descriptor_path);
    const config_node& block = root.child(descriptor_keys::texture);
    const std::filesystem::path image =
        descriptor.parent_path() / block.get_value(descriptor_keys::file);
    const std::uint32_t format = requested_format(block);

    // Never halved: nothing asks for smaller assets.
    std::shared_ptr<texture> loaded = m_device->resource_factory()->load_texture(image, format, 0);
    if (!loaded) raise("The resource factory returned no texture", descriptor_path);
    if (format != 0 && loaded->desc().format != format) {
        raise(format_message("The image has format %1%, the descriptor asks for %2%",
                             loaded->desc().format, format),
              descriptor_path);
    }
    return loaded;
}

std::filesystem::path texture_loader::resolve(std::string_view name) const {
    return m_data_folder / name;
}

} // namespace vyre::graphics::assets
