/*
 * Builds a vulkan_error from a message and a source location and throws it, the message being
 * either a failed call's result or a text from the caller.
 */
#include "engine/graphics/vulkan/vulkan_error.h"

#include "engine/core/format.h"

namespace vyre::graphics::vulkan {

std::string call_failed_text(VkResult result) {
    // The cast puts the number in the message: VK_ERROR_DEVICE_LOST gives "[-4]".
    return format_message("Vulkan call failed [%1%].", static_cast<int>(result));
}

void throw_call_failed(VkResult result, const char* file, int line, const char* function,
                       const char* expression) {
    vulkan_error error;
    error.add_text_context(call_failed_text(result));
    error.add_location_context(file, line, function, expression);
    throw error;
}

void throw_vulkan_error(const std::string& text, const char* file, int line,
                        const char* function) {
    vulkan_error error;
    error.add_text_context(text);
    error.add_location_context(file, line, function, "None");
    throw error;
}

} // namespace vyre::graphics::vulkan
