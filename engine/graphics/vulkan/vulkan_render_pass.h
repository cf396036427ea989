#pragma once
// The device's three render passes (colour and depth, colour only, depth only) and the
// formats every framebuffer made against them must have: colour targets in the swap
// chain's format, depth in D16.
#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/framebuffer_cache.h"
#include "engine/graphics/vulkan/native_objects.h"

namespace vyre::graphics::vulkan {

// With secondary command buffers every pass clears its targets on load.
render_pass_set create_render_passes(VkDevice device, VkFormat colour_format, bool clear_on_load);
void destroy_render_passes(VkDevice device, render_pass_set& passes);

// Throws vulkan_error naming the format of a view the passes cannot take.
void check_attachment_formats(const vulkan_view* render_target, const vulkan_view* depth_stencil,
                              VkFormat colour_format);

} // namespace vyre::graphics::vulkan
