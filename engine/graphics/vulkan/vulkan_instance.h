#pragma once
// The Vulkan instance with its debug-report callback, and the choices made from the
// physical device's vendor. The callback lives exactly as long as the instance: it is the
// last thing destroyed before it, so that the layer's reports about the device's teardown
// (leaks above all) still reach the log instead of standard output.
#include <cstdint>
#include <string>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/native_utility.h"

namespace vyre::graphics::vulkan {

class vulkan_instance {
public:
    // With validation the layer is enabled and its reports go to the process logger.
    explicit vulkan_instance(bool validation);
    ~vulkan_instance();
    vulkan_instance(const vulkan_instance&) = delete;
    vulkan_instance& operator=(const vulkan_instance&) = delete;

    VkInstance native() const { return m_instance; }
    bool validating() const { return m_callback.callback != VK_NULL_HANDLE; }

private:
    void release();

    VkInstance m_instance = VK_NULL_HANDLE;
    debug_callback m_callback;
};

// "AMD", "NVIDIA", "ARM", "Qualcomm", "INTEL", else "Unknown vendor with id: <decimal>".
std::string vendor_name(std::uint32_t vendor_id);
// Only AMD, NVIDIA, INTEL and Qualcomm count as known.
bool is_unknown_vendor(const std::string& name);
// Mode 1 always uses them, mode 2 only on a known vendor, every other mode never.
bool decide_secondary_command_buffers(int mode, bool unknown_vendor);

} // namespace vyre::graphics::vulkan
