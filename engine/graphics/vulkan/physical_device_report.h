#pragma once
// The description of the machine's Vulkan devices written to the log at start-up.
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

namespace vyre::graphics::vulkan {

// Name, memory types, API and driver versions, ids, type, every limit and every feature.
std::vector<std::string> physical_device_report(VkPhysicalDevice device);
// "---", then the report of every physical device.
void log_physical_devices(VkInstance instance);

} // namespace vyre::graphics::vulkan
