#pragma once
// The native description of an engine sampler. Every Vulkan sampler filters linearly;
// depth comparison is on unless the comparison is "never" or "always".
#include <vulkan/vulkan.h>

#include "engine/graphics/state_descs.h"

namespace vyre::graphics::vulkan {

// Throws vulkan_error for address modes and comparisons without a native counterpart, and
// for mirror-once when the device lacks VK_KHR_sampler_mirror_clamp_to_edge.
VkSamplerCreateInfo sampler_create_info(const sampler_desc& desc, bool mirror_clamp_to_edge);

} // namespace vyre::graphics::vulkan
