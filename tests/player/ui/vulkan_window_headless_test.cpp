// The Vulkan window without a display, and its swap-chain size rule.
#include <gtest/gtest.h>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "platform/window_objects.h"
#include "player/ui/vulkan_window.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

using vulkan_window_headless = headless_test;

// The constructor has to throw before it creates a window, and the live window count at the end
// shows that nothing was left behind.
TEST_F(vulkan_window_headless, refuses_before_making_anything) {
    vyre::graphics::vulkan::vulkan_device device(nullptr, true, 0);
    const int size[2] = {320, 240};
    try {
        vulkan_window window(device, size, size, true, false, 3);
        // ADD_FAILURE, unlike FAIL, does not return, so the window count is still checked when no
        // error comes.
        ADD_FAILURE() << "no error";
    } catch (const vyre::graphics::graphics_error& error) {
        EXPECT_STREQ(error.what(), "Error! Vulkan needs an X display (DISPLAY is unset or cannot be opened).");
    }
    EXPECT_EQ(win32::live_window_count(), 0u);
}

TEST(swap_chain_size_for, a_zero_width_takes_the_whole_fallback) {
    struct row {
        vyre::graphics::pixel_size requested;
        bool windowed;
        vyre::graphics::pixel_size expected;
    };
    const vyre::graphics::pixel_size rendering{1024, 768};
    const vyre::graphics::pixel_size monitor{1920, 1080};
    // The width alone decides. With {0, 900} the requested 900 is dropped too and the result is
    // 1024x768 when windowed or 1920x1080 when not, while {800, 0} is kept as it is, zero height
    // included.
    const row rows[] = {
        {{0, 0}, true, rendering},   {{0, 0}, false, monitor},  {{0, 900}, true, rendering},
        {{0, 900}, false, monitor},  {{800, 0}, true, {800, 0}}, {{800, 0}, false, {800, 0}},
    };
    for (const row& r : rows) {
        const auto size = swap_chain_size_for(r.requested, rendering, monitor, r.windowed);
        EXPECT_EQ(size.width, r.expected.width);
        EXPECT_EQ(size.height, r.expected.height);
    }
}

} // namespace
} // namespace player::ui::testing
