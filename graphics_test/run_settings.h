#pragma once
// The run settings the test reads at initialisation, after the data archive and the debug
// log settings.
#include <cstdint>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "engine/graphics/platform.h"

namespace graphics_test {

// The most threads a run may ask for; the automatic count never exceeds it either.
inline constexpr std::uint64_t max_thread_count = 64;

struct run_settings {
    std::string workload_name = "Pimberlo";
    bool enable_window_mode = false;
    vyre::graphics::platform platform = vyre::graphics::platform::directx11;
    bool use_warp = false;
    bool use_refrast = false;
    bool debug_api = false;
    // Takes the place of debug_api when that is off.
    bool debug_d3d = false;
    int use_secondary_command_buffers = 2;
    bool enable_vertical_sync = false;
    bool enable_triple_buffering = false;
    bool force_single_threaded = false;
    bool use_logical_core_count = true;
    std::uint64_t force_thread_count = 0;
    int draw_call_cap = 0;
    // Absolute and normalised.
    std::filesystem::path data_folder;
    std::string scaling_mode = "centered";
    bool draw_loading_screen = true;
    int first_frame = 0;
    int screen_width = 0;
    int screen_height = 0;
    int swapchain_width = 0;
    int swapchain_height = 0;
    int gpu_count = 1;
    std::string loading_screen_path;
    std::string initial_scene_loading_badge_path;
    std::string loading_badge_path;

    // The API's debug layer: debug_api, or debug_d3d when debug_api is off.
    bool debug_layer() const { return debug_api || debug_d3d; }
};

// "dx11", "dx11_1", "dx12" or "vulkan", compared whole and case-sensitive; anything else
// raises any_error "No such platform type".
vyre::graphics::platform platform_from_name(const std::string& name);

// Reads the settings from workload_name to loading_badge_path in their fixed order, so
// the first conversion error is the one reported. A negative first_frame and a
// force_thread_count above max_thread_count raise any_error.
run_settings read_run_settings(const pugi::xml_document& settings);

} // namespace graphics_test
