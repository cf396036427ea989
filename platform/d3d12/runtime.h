#pragma once
// What devices are created with: set by the debug interface and, in tests, by
// d3d12_test::set_runtime. Read once per D3D12CreateDevice.
#include "platform/d3d12/device_state.h"

namespace win32::d3d12 {

struct runtime_options {
    D3D_FEATURE_LEVEL max_level = D3D_FEATURE_LEVEL_11_1;
    gpu_mode mode = gpu_mode::threaded;
    // Without the debug layer; with it, devices validate fully.
    validation_level level = validation_level::basic;
    bool throw_on_message = false;
};

runtime_options current_runtime();
void set_runtime(const runtime_options& options);
bool debug_layer_enabled();
void enable_debug_layer(bool on);

} // namespace win32::d3d12
