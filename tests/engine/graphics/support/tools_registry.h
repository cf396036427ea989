/*
 * Bundles the lookup registry with the objects it points to, so a test can set up the services
 * with one declaration. The constructor builds the members first and then registers their
 * addresses together with the caller's device. The device is borrowed and must outlive this
 * object.
 */
#pragma once
// The services the 2D tools and the HUD look up, registered for a test's device. Test-only.
#include <filesystem>

#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/device.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/threading_config.h"

namespace vyre::graphics::testing {

struct tools_registry {
    tools_registry(device& owner, platform target, int ring, std::filesystem::path data_folder = {},
                   int threads = 1)
        : value(target), ring_size{ring}, threading(threads), loader(std::move(data_folder), owner) {
        registry.set<device>(&owner);
        registry.set<platform>(&value);
        registry.set<constant_buffer_ring_size>(&ring_size);
        registry.set<symbol_table>(&symbols);
        registry.set<threading_config>(&threading);
        registry.set<assets::texture_loader>(&loader);
    }
    // The registry holds addresses of this object's own members, so a copy would still point into
    // the source. Deleting the copy operations also leaves the type without a move.
    tools_registry(const tools_registry&) = delete;
    tools_registry& operator=(const tools_registry&) = delete;

    globals registry;
    platform value;
    constant_buffer_ring_size ring_size;
    symbol_table symbols;
    threading_config threading;
    assets::texture_loader loader;
};

} // namespace vyre::graphics::testing
