#pragma once
// How reports of the validation layer and the loader read in the log.
#include <cstdint>
#include <string>

#include <vulkan/vulkan.h>

#include "engine/core/log_category.h"

namespace vyre::graphics::vulkan {

// "ERROR: [layer] Code 0 : message"; the prefix follows the most severe flag, seven blanks
// when none of the known flags is set.
std::string debug_report_text(VkDebugReportFlagsEXT flags, const char* layer,
                              std::int32_t code, const char* message);
// Errors to the error category, warnings and performance warnings to warning, the rest plain.
const logging::category* debug_report_category(VkDebugReportFlagsEXT flags);

} // namespace vyre::graphics::vulkan
