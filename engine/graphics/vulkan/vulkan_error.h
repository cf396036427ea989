#pragma once
// The Vulkan back-end's error and the checks that raise it. Every failing native call
// throws vulkan_error with the call's text and source location; an engine value without a
// native counterpart throws it with the expression "None".
#include <string>

#include <vulkan/vulkan.h>

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics::vulkan {

class vulkan_error : public graphics_exception {};

// "Vulkan call failed [%1%]." with the result number.
std::string call_failed_text(VkResult result);

[[noreturn]] void throw_call_failed(VkResult result, const char* file, int line,
                                    const char* function, const char* expression);
[[noreturn]] void throw_vulkan_error(const std::string& text, const char* file, int line,
                                     const char* function);

} // namespace vyre::graphics::vulkan

// Throws vulkan_error unless the call returns VK_SUCCESS. Errors name the source file
// without its folders, as the back-end's messages always have.
#define VYRE_VK_CHECK(call)                                                                   \
    do {                                                                                      \
        const VkResult vyre_vk_result = (call);                                               \
        if (vyre_vk_result != VK_SUCCESS) {                                                   \
            ::vyre::graphics::vulkan::throw_call_failed(vyre_vk_result, __FILE_NAME__,        \
                                                        __LINE__, __PRETTY_FUNCTION__, #call); \
        }                                                                                     \
    } while (false)

// Throws vulkan_error with `text` and the expression "None".
#define VYRE_VK_FAIL(text)                                                                    \
    ::vyre::graphics::vulkan::throw_vulkan_error(text, __FILE_NAME__, __LINE__,               \
                                                 __PRETTY_FUNCTION__)
