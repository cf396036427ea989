#pragma once
// The test knobs DXGI's objects read.
#include <atomic>

namespace win32::dxgi {

struct test_knobs {
    std::atomic<unsigned> adapter_count{1};
    std::atomic<bool> occluded{false};
    std::atomic<bool> create_occluded{false};
    std::atomic<bool> fullscreen_unavailable{false};
    std::atomic<bool> swap_chain1{true};
    std::atomic<bool> vsync_pacing{true};
    std::atomic<bool> outputs_hidden{false};
    // Bit i: output i of the table is not attached to the desktop.
    std::atomic<unsigned> detached_outputs{0};
};

test_knobs& knobs();

} // namespace win32::dxgi
