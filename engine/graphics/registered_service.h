#pragma once
// A service the device layer looks up in the globals, or graphics_error naming it.
#include <string>

#include "engine/core/globals.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

// Throws graphics_error "no <name> is registered" when the registry holds no T.
template <typename T>
T& registered_service(const globals& registry, const char* name) {
    T* value = registry.get<T>();
    if (value == nullptr) {
        throw VYRE_GRAPHICS_ERROR("registry.get<T>() != nullptr",
                                  std::string("no ") + name + " is registered");
    }
    return *value;
}

} // namespace vyre::graphics
