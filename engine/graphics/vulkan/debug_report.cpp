/*
 * Formats validation reports as single log texts and picks their log category. Both functions test
 * the flag bits from most to least severe, so a report with several bits set is treated as its
 * worst one.
 */
#include "engine/graphics/vulkan/debug_report.h"

namespace vyre::graphics::vulkan {

namespace {

// Error and debug bits together give "ERROR: ", because the first match returns.
const char* prefix(VkDebugReportFlagsEXT flags) {
    if ((flags & VK_DEBUG_REPORT_ERROR_BIT_EXT) != 0) return "ERROR: ";
    if ((flags & VK_DEBUG_REPORT_WARNING_BIT_EXT) != 0) return "WARNING: ";
    if ((flags & VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT) != 0) return "PERF: ";
    if ((flags & VK_DEBUG_REPORT_DEBUG_BIT_EXT) != 0) return "DEBUG: ";
    return "       ";
}

} // namespace

std::string debug_report_text(VkDebugReportFlagsEXT flags, const char* layer,
                              std::int32_t code, const char* message) {
    // Null layer or message becomes empty text, since building a std::string from a null pointer
    // is undefined.
    return std::string(prefix(flags)) + "[" + (layer != nullptr ? layer : "") + "] Code " +
           std::to_string(code) + " : " + (message != nullptr ? message : "");
}

const logging::category* debug_report_category(VkDebugReportFlagsEXT flags) {
    if ((flags & VK_DEBUG_REPORT_ERROR_BIT_EXT) != 0) return &logging::error;
    if ((flags & (VK_DEBUG_REPORT_WARNING_BIT_EXT | VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT)) !=
        0) {
        return &logging::warning;
    }
    // Null stands for no category, so callers must test the pointer before using it.
    return nullptr;
}

} // namespace vyre::graphics::vulkan
