/*
 * Creates the instance, adds the debug callback when validation is on, and derives vendor choices
 * from plain ids and names.
 */
#include "engine/graphics/vulkan/vulkan_instance.h"

namespace vyre::graphics::vulkan {

vulkan_instance::vulkan_instance(bool validation) {
    m_instance = create_instance(validation);
    if (!validation) return;
    try {
        m_callback = create_and_initialize_debug_callback(m_instance);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the instance already created has
        // to be destroyed here.
        release();
        throw;
    }
}

vulkan_instance::~vulkan_instance() { release(); }

void vulkan_instance::release() {
    destroy_debug_callback(m_instance, m_callback);
    m_callback = {};
    if (m_instance != VK_NULL_HANDLE) vkDestroyInstance(m_instance, nullptr);
    m_instance = VK_NULL_HANDLE;
}

std::string vendor_name(std::uint32_t vendor_id) {
    switch (vendor_id) {
    case 0x1002: return "AMD";
    case 0x10DE: return "NVIDIA";
    case 0x13B5: return "ARM";
    case 0x5143: return "Qualcomm";
    case 0x8086: return "INTEL";
    default: return "Unknown vendor with id: " + std::to_string(vendor_id);
    }
}

bool is_unknown_vendor(const std::string& name) {
    // ARM has a name in vendor_name yet counts as unknown, so mode 2 leaves secondary buffers off
    // there.
    return name != "AMD" && name != "NVIDIA" && name != "INTEL" && name != "Qualcomm";
}

bool decide_secondary_command_buffers(int mode, bool unknown_vendor) {
    return mode == 1 || (mode == 2 && !unknown_vendor);
}

} // namespace vyre::graphics::vulkan
