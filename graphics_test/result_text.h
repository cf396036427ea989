#pragma once
// The result XML of a successful run, built from plain values so that its bytes can be
// checked on their own.
#include <optional>
#include <string>
#include <string_view>

namespace graphics_test {

// The result types are prefix + base name + suffix: a workload name that ends in a digit
// gives that digit as the suffix ("Pimberlo2": "PimberloDrawcallsPerSecond2").
struct result_names {
    std::string prefix;
    std::string suffix;
};
result_names result_names_of(const std::string& workload_name);

struct result_values {
    int draw_calls_per_frame = 0;
    // The frame-time window's rate, an f32 widened.
    double final_fps = 0.0;
    float time_deviation = 0.0f;

    double draw_calls_per_second() const { return draw_calls_per_frame * final_fps; }
};

// The two elements only a Vulkan run reports.
struct vulkan_result {
    std::string vendor;
    bool used_secondary_command_buffers = false;
};

// `monitoring` is the player's monitoring XML, inserted as it stands. Names and vendor are
// escaped; doubles have 17 significant digits, the deviation 9.
std::string format_result(const result_names& names, const result_values& values,
                          const std::optional<vulkan_result>& vulkan, const std::string& monitoring);

// Performance-counter seconds over system-clock seconds, in f32. A system span that is not
// positive (the wall clock was set back) gives 0 and a logged warning.
float time_deviation(double performance_seconds, double system_seconds);

// '&', '<', '>' and '"' as entities, for attribute values and element text.
std::string escape_xml(std::string_view text);

} // namespace graphics_test
