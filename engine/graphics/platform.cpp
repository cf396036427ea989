#include "engine/graphics/platform.h"

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

platform registered_platform(const globals& registry) {
    const platform* value = registry.get<platform>();
    if (value == nullptr) {
        throw VYRE_GRAPHICS_ERROR("registry.get<platform>() != nullptr",
                                  "no graphics platform is registered");
    }
    return *value;
}

int registered_ring_size(const globals& registry) {
    const auto* size = registry.get<constant_buffer_ring_size>();
    if (size == nullptr) {
        throw VYRE_GRAPHICS_ERROR("registry.get<constant_buffer_ring_size>()",
                                  "no constant buffer ring size is registered");
    }
    if (size->value < 1) {
        throw VYRE_GRAPHICS_ERROR("ring_size >= 1",
                                  format_message("constant buffer ring size %1% is below 1",
                                                 size->value));
    }
    return size->value;
}

} // namespace vyre::graphics
