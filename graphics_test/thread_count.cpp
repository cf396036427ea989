/*
 * Derives the thread count and the threading flag in steps, where a later step may overwrite an
 * earlier one.
 */
#include "graphics_test/thread_count.h"

#include <algorithm>

namespace graphics_test {

thread_choice choose_threads(const run_settings& settings, unsigned logical_cores, unsigned physical_cores) {
    using vyre::graphics::platform;
    const unsigned cores = settings.use_logical_core_count ? logical_cores : physical_cores;
    // A reported core count of 0 becomes 1.
    int count = settings.force_single_threaded
                    ? 1
                    : static_cast<int>(std::clamp<unsigned>(cores, 1, static_cast<unsigned>(max_thread_count)));
    thread_choice choice{count != 1, count};
    // Two cores give count 1 here while multithreaded stays true; a forced count of 1 makes it
    // false.
    if ((settings.platform == platform::directx11 || settings.platform == platform::directx11_1) && count > 1) {
        choice.count = count - 1;
    }
    if (settings.force_thread_count != 0) {
        choice.count = static_cast<int>(settings.force_thread_count);
        choice.multithreaded = choice.count != 1;
    }
    return choice;
}

} // namespace graphics_test
