/*
 * Gives a device context its starting fields and the defaults for the optional slots, which do
 * nothing or return a fixed answer.
 */
#include "engine/graphics/device_context.h"

namespace vyre::graphics {

// Only the owner's address is kept; the context does not own the device.
device_context::device_context(graphics::device& owner, bool is_deferred)
    : device(&owner), deferred(is_deferred) {}

device_context::~device_context() = default;

void device_context::execute_secondary_command_lists(std::uint32_t,
                                                     const graphics::native_command_buffer*) {}

native_command_buffer device_context::native_command_buffer() { return {}; }

void device_context::begin_render_pass(bool) {}

void device_context::end_render_pass() {}

bool device_context::uses_secondary_command_buffers() { return false; }

// Reports success without touching the view, so true does not prove that its contents were
// dropped.
bool device_context::discard_view(native_view) { return true; }

void device_context::flush_parameter_bindings(native_parameter_binding_table) {}

void device_context::reserved_hook_24() {}

void device_context::reserved_hook_25() {}

void device_context::finish_texture_use(native_texture) {}

void device_context::finish_buffer_use(native_buffer) {}

void device_context::unbind_pixel_shader_resources() {}

} // namespace vyre::graphics
