/*
 * Builds the result XML by appending to one string. The workload name is split once into prefix
 * and suffix, which are then wrapped around each base name and escaped. The deviation is computed
 * separately and arrives as a plain value.
 */
#include "graphics_test/result_text.h"

#include <boost/lexical_cast.hpp>

#include "engine/core/format.h"
#include "engine/core/log_category.h"
#include "engine/core/logger.h"

namespace graphics_test {

// Only the last character is split off: "Pimberlo12" gives "Pimberlo1" and "2". The empty check
// must come first, as back() on an empty string is undefined.
result_names result_names_of(const std::string& workload_name) {
    if (!workload_name.empty() && workload_name.back() >= '0' && workload_name.back() <= '9') {
        return {workload_name.substr(0, workload_name.size() - 1), workload_name.substr(workload_name.size() - 1)};
    }
    return {workload_name, ""};
}

// Each source character is handled once, so the ampersands of added entities are not escaped
// again. Text that is already escaped would be escaped a second time.
std::string escape_xml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace {

// Escapes after joining, which covers special characters in prefix and suffix alike.
std::string result_type(const result_names& names, const char* base) {
    return escape_xml(names.prefix + base + names.suffix);
}

std::string vulkan_elements(const vulkan_result& vulkan) {
    return "    <vendor>" + escape_xml(vulkan.vendor) + "</vendor>\n    <used_secondary_command_buffers>" +
           (vulkan.used_secondary_command_buffers ? "1" : "0") + "</used_secondary_command_buffers>\n";
}

} // namespace

std::string format_result(const result_names& names, const result_values& values,
                          const std::optional<vulkan_result>& vulkan, const std::string& monitoring) {
    std::string text = "<workload_result>\n    <primary_result result_type = \"";
    text += result_type(names, "DrawcallsPerSecond");
    // 1000 draw calls at 59.5 frames per second give 59500. lexical_cast keeps the precision that
    // std::to_string would cut to six decimals.
    text += "\">" + boost::lexical_cast<std::string>(values.draw_calls_per_second());
    text += " </primary_result >\n    <time_deviation unit=\"\">";
    text += boost::lexical_cast<std::string>(values.time_deviation);
    text += "</time_deviation>\n    <secondary_results>\n        <secondary_result result_type = \"";
    text += result_type(names, "DrawcallsPerFrame");
    text += "\">" + std::to_string(values.draw_calls_per_frame);
    text += "</secondary_result>\n        <secondary_result result_type = \"";
    text += result_type(names, "FinalFps");
    text += "\" unit = \"FPS\">" + boost::lexical_cast<std::string>(values.final_fps);
    text += "</secondary_result>\n    </secondary_results>\n";
    // Without a value the elements are left out entirely, not written empty.
    if (vulkan) {
        text += vulkan_elements(*vulkan);
    }
    text += monitoring;
    text += "</workload_result>";
    return text;
}

float time_deviation(double performance_seconds, double system_seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // takes this branch along with zero and negative spans.
    if (!(system_seconds > 0.0)) {
        vyre::logging::log(&vyre::logging::warning,
                           vyre::format_message("The system clock span of the run is %1% s; the time deviation is "
                                                "written as 0.",
                                                system_seconds));
        return 0.0f;
    }
    // Both spans are narrowed before the division, and dividing in double first could round
    // differently. 10.5 s over 10 s gives about 1.05.
    return static_cast<float>(performance_seconds) / static_cast<float>(system_seconds);
}

} // namespace graphics_test
