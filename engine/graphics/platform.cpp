/*
 * Fetches the graphics settings from the globals by type, range-checking the ring size before
 * handing it out.
 */
#include "engine/graphics/platform.h"

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/registered_service.h"

namespace vyre::graphics {

platform registered_platform(const globals& registry) {
    return registered_service<platform>(registry, "graphics platform");
}

int registered_ring_size(const globals& registry) {
    const int size =
        registered_service<constant_buffer_ring_size>(registry, "constant buffer ring size").value;
    // parameter_binding_ring takes its slot index modulo this value, so 0 must not get through; 1
    // is the smallest size accepted.
    if (size < 1) {
        throw VYRE_GRAPHICS_ERROR("ring_size >= 1",
                                  format_message("constant buffer ring size %1% is below 1", size));
    }
    return size;
}

} // namespace vyre::graphics
