/*
 * Reads the run settings from the XML document into one struct, checking values as it goes. Each
 * statement reads one setting, so statement order is also the order in which errors surface. Range
 * errors are thrown as soon as the value is known, before later settings are read.
 */
#include "graphics_test/run_settings.h"

#include "engine/core/exceptions.h"
#include "graphics_test/settings_readers.h"

namespace graphics_test {

// There is no fallback for an unknown name: "DX11" throws just as an empty name does.
vyre::graphics::platform platform_from_name(const std::string& name) {
    using vyre::graphics::platform;
    if (name == "dx11") {
        return platform::directx11;
    }
    if (name == "dx11_1") {
        return platform::directx11_1;
    }
    if (name == "dx12") {
        return platform::directx12;
    }
    if (name == "vulkan") {
        return platform::vulkan;
    }
    throw vyre::exceptions::any_error("No such platform type");
}

// Nothing is returned when a check fails, so a caller gets either a complete struct or an
// exception. A relative data_folder is resolved against the working directory: the default,
// started from /opt/bin, becomes /opt/pimberlo.
run_settings read_run_settings(const pugi::xml_document& settings) {
    run_settings s;
    // Passes the struct's own initial value as the default, so that text is kept in one place.
    // Defaults given as literals below repeat the ones in the struct and must be changed together
    // with them.
    s.workload_name = read_string_setting(settings, "workload_name", s.workload_name);
    s.enable_window_mode = read_bool_setting(settings, "enable_window_mode", false);
    s.platform = platform_from_name(read_string_setting(settings, "platform", "dx11"));
    s.use_warp = read_bool_setting(settings, "use_warp", false);
    s.use_refrast = read_bool_setting(settings, "use_refrast", false);
    s.debug_api = read_bool_setting(settings, "debug_api", false);
    // With debug_api on, debug_d3d is not read and stays false, so a malformed value there goes
    // unreported.
    if (!s.debug_api) {
        s.debug_d3d = read_bool_setting(settings, "debug_d3d", false);
    }
    s.use_secondary_command_buffers = read_int_setting(settings, "use_secondary_command_buffers", 2);
    s.enable_vertical_sync = read_bool_setting(settings, "enable_vertical_sync", false);
    s.enable_triple_buffering = read_bool_setting(settings, "enable_triple_buffering", false);
    s.force_single_threaded = read_bool_setting(settings, "force_single_threaded", false);
    s.use_logical_core_count = read_bool_setting(settings, "use_logical_core_count", true);
    s.force_thread_count = read_uint64_setting(settings, "force_thread_count", 0);
    // Checked as read: "-1" wraps to 2^64 - 1, and the count becomes an int later. Every
    // thread is real (pool workers and the renderer's threads), so a typo must not ask for
    // thousands of them.
    if (s.force_thread_count > max_thread_count) {
        // 64 itself is accepted; 65 is the first count to end here.
        throw vyre::exceptions::any_error("force_thread_count must be at most 64");
    }
    s.draw_call_cap = read_int_setting(settings, "draw_call_cap", 0);
    // Taken as bytes, and normalised because absolute() leaves ".." in place.
    s.data_folder =
        std::filesystem::absolute(read_string_setting(settings, "data_folder", "../pimberlo"))
            .lexically_normal();
    // Any text is accepted at this point. The Direct3D sessions only test for "stretched", so
    // other values act alike there.
    s.scaling_mode = read_string_setting(settings, "scaling_mode", s.scaling_mode);
    s.draw_loading_screen = read_bool_setting(settings, "draw_loading_screen", true);
    s.first_frame = read_int_setting(settings, "first_frame", 0);
    // Frame 0 is valid and is the default; -1 throws.
    if (s.first_frame < 0) {
        throw vyre::exceptions::any_error("first_frame must not be negative");
    }
    // The screen size has no default to pass, unlike the swap chain size, whose default is 0.
    s.screen_width = read_required_int_setting(settings, "screen_width");
    s.screen_height = read_required_int_setting(settings, "screen_height");
    s.swapchain_width = read_int_setting(settings, "swapchain_width", 0);
    s.swapchain_height = read_int_setting(settings, "swapchain_height", 0);
    s.gpu_count = read_int_setting(settings, "gpu_count", 1);
    s.loading_screen_path = read_string_setting(settings, "loading_screen_path", "");
    s.initial_scene_loading_badge_path =
        read_string_setting(settings, "initial_scene_loading_badge_path", "");
    s.loading_badge_path = read_string_setting(settings, "loading_badge_path", "");
    return s;
}

} // namespace graphics_test
