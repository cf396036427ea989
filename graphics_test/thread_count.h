#pragma once
// How many threads a run renders on, from the settings and the processor counts.
#include "graphics_test/run_settings.h"

namespace graphics_test {

struct thread_choice {
    // The threading flag is taken before Direct3D 11 gives one core to the driver.
    bool multithreaded = false;
    int count = 1;
};

// Logical (or physical) cores, 1 with force_single_threaded; Direct3D 11 and 11.1 then
// leave one to the driver; a non-zero force_thread_count replaces both. The settings
// reader has already bounded force_thread_count by max_thread_count.
thread_choice choose_threads(const run_settings& settings, unsigned logical_cores, unsigned physical_cores);

} // namespace graphics_test
