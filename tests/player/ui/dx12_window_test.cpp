// The Direct3D 12 window on headless windows and the software device: the presenter made
// from the window, its sizes and viewport, drawing and presenting, occlusion, contents
// replaced once the queue is idle, and full screen as a borderless window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/globals.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_presenter.h"
#include "engine/graphics/platform.h"
#include "platform/cursor.h"
#include "platform/d3d12/test_api.h"
#include "platform/dxgi/test_api.h"
#include "platform/monitors.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_objects.h"
#include "player/ui/dx12_window.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

namespace events = vyre::ui::events;
namespace dx12 = vyre::graphics::dx12;

// Runs the Direct3D 12 window against a software device whose GPU progress, occlusion and monitors
// the tests control. SetUp configures the runtime with full validation before the device exists,
// then attaches an observer that outlives the device. Tests build windows through make, feed them
// draw events and compare the swap chain, the recorded contents and the present counters. Windows
// are locals of the tests, so they are gone before TearDown releases the contents and the device
// and turns validation messages or leftover objects into failures.
class dx12_window_test : public headless_test {
protected:
    void SetUp() override {
        headless_test::SetUp();
        win32::d3d12_test::reset_runtime();
        win32::d3d12_test::runtime_options options;
        options.mode = win32::d3d12_test::gpu_mode::synchronous;
        options.level = win32::d3d12_test::validation_level::full;
        win32::d3d12_test::set_runtime(options);
        // The registry stores a pointer to this member and is handed to the device, so the ring
        // size is set before the device is made.
        registry.set(&ring_size);
        device = std::make_unique<dx12::dx12_device>(&registry);
        const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
        device->initialize(win32::D3D_DRIVER_TYPE_HARDWARE, 1, &level, false);
        observer = std::make_unique<win32::d3d12_test::device_observer>(device->native());
        contents = std::make_shared<recording_contents>();
        // Makes the counter start from zero, which lets the cursor test compare absolute values.
        win32::reset_cursor_counter();
    }
    void TearDown() override {
        // A hook may capture locals of a test that has ended, so it is dropped before anything
        // here can wait.
        win32::d3d12_test::set_wait_hook({});
        contents.reset();
        device.reset();
        win32::set_virtual_monitors({});
        win32::dxgi_test::reset();
        win32::d3d12_test::reset_runtime();
        for (const auto& message : observer->messages()) ADD_FAILURE() << message.id << ": " << message.description;
        // Counted after the last references held by the fixture are released; whatever is still
        // alive was leaked by a window or by the device.
        EXPECT_EQ(observer->live_objects(), 0);
        headless_test::TearDown();
    }

    // The client area is fixed at 320x240. A zero pair for the swap chain leaves the choice of
    // size to the window.
    std::unique_ptr<dx12_window> make(bool windowed, std::pair<int, int> swap_chain = {0, 0},
                                      std::pair<int, int> screen = {640, 480}, bool stretched = false) {
        window_settings settings;
        settings.width = 320;
        settings.height = 240;
        const int chain[2] = {swap_chain.first, swap_chain.second};
        const int rendering[2] = {screen.first, screen.second};
        return std::make_unique<dx12_window>(settings, *device, chain, rendering, windowed, stretched, 4);
    }
    // Returns whether the window marked the event as handled, which the tests read as whether a
    // frame was drawn.
    static bool draw(dx12_window& window) {
        events::draw_event event(0, 0, 1, 1);
        window.on_draw(event);
        return event.handled;
    }
    static win32::DXGI_SWAP_CHAIN_DESC desc_of(dx12_window& window) {
        win32::DXGI_SWAP_CHAIN_DESC desc{};
        EXPECT_EQ(window.presenter().swap_chain().native()->GetDesc(&desc), win32::S_OK);
        return desc;
    }

    vyre::globals registry;
    vyre::graphics::constant_buffer_ring_size ring_size{4};
    vyre::graphics::testing::log_capture log;
    std::unique_ptr<dx12::dx12_device> device;
    std::unique_ptr<win32::d3d12_test::device_observer> observer;
    std::shared_ptr<recording_contents> contents;
};

TEST_F(dx12_window_test, a_zero_swap_chain_takes_the_client_area_windowed_and_the_desktop_in_full_screen) {
    {
        const auto window = make(true);
        // The block ends the windowed window before the full-screen one is made on the same
        // device.
        const auto desc = desc_of(*window);
        EXPECT_EQ(desc.BufferDesc.Width, 320u);
        EXPECT_EQ(desc.BufferDesc.Height, 240u);
        EXPECT_EQ(desc.Windowed, win32::TRUE);
        EXPECT_EQ(desc.Flags, 0x42u);
    }
    const auto window = make(false);
    const auto desc = desc_of(*window);
    // The client area was still asked as 320x240, so 1920x1080 can only come from the desktop.
    EXPECT_EQ(desc.BufferDesc.Width, 1920u);
    EXPECT_EQ(desc.BufferDesc.Height, 1080u);
    // Full screen is the window's: the chain stays windowed.
    EXPECT_EQ(desc.Windowed, win32::TRUE);
    // Masking keeps the popup bit alone, so other style bits do not matter.
    EXPECT_EQ(win32::GetWindowLongPtrW(window->native_handle(), win32::GWL_STYLE) & win32::WS_POPUP,
              static_cast<win32::LONG_PTR>(win32::WS_POPUP));
}

TEST_F(dx12_window_test, a_zero_screen_size_renders_at_one_by_one_and_the_viewport_keeps_its_aspect) {
    const auto window = make(true, {640, 480}, {0, 0});
    EXPECT_EQ(window->rendering_resolution().width, 1);
    EXPECT_EQ(window->rendering_resolution().height, 1);
    const auto stretched = make(true, {640, 480}, {800, 600}, true);
    // The stretched viewport spans the 640x480 chain and not the 800x600 rendering size.
    EXPECT_EQ(stretched->viewport(), (vyre::graphics::viewport{0, 0, 640, 480, 0, 1}));
}

TEST_F(dx12_window_test, a_draw_event_draws_the_contents_submits_and_presents) {
    const auto window = make(true);
    window->set_contents(contents);
    // Setting contents resizes them at once, before the first draw.
    EXPECT_EQ(contents->resizes, 1);
    contents->on_draw = [&](vyre::graphics::device&, vyre::graphics::texture& target) {
        // The target handed to the contents is as wide as the client area, not as the 640 of the
        // rendering size.
        EXPECT_EQ(target.desc().width, 320u);
    };
    // Six frames go past the ring size of 4, so the run does not stop at the first use of its
    // slots.
    for (int frame = 0; frame < 6; ++frame) EXPECT_TRUE(draw(*window));
    EXPECT_EQ(contents->draws, 6);
    EXPECT_EQ(win32::dxgi_test::presents(window->presenter().swap_chain().native()), 6u);
    // The same presents are counted twice, on the swap chain and on the device, so one sent
    // elsewhere would show as a difference.
    EXPECT_EQ(observer->counters().presents.load(), 6u);
}

TEST_F(dx12_window_test, an_occluded_window_draws_and_presents_nothing) {
    const auto window = make(true);
    window->set_contents(contents);
    win32::dxgi_test::set_occluded(true);
    // The event stays unhandled, and neither the contents nor the swap chain is touched.
    EXPECT_FALSE(draw(*window));
    EXPECT_EQ(contents->draws, 0);
    EXPECT_EQ(win32::dxgi_test::presents(window->presenter().swap_chain().native()), 0u);
}

TEST_F(dx12_window_test, contents_change_only_once_the_queue_ran_dry) {
    const auto window = make(true);
    // In manual mode queued work stands still until the test runs it, which makes a wait for the
    // queue visible.
    win32::d3d12_test::set_gpu_mode(device->command_queue(), win32::d3d12_test::gpu_mode::manual);
    int waits = 0;
    // Called when the code under test waits on a fence. It runs the queue up to the awaited value;
    // without that the wait would have nothing to end it.
    win32::d3d12_test::set_wait_hook([&](win32::ID3D12Fence* fence, win32::UINT64 value) {
        ++waits;
        win32::d3d12_test::run_until(device->command_queue(), fence, value);
    });
    window->set_contents(contents);
    // Even the first contents cost one wait, although nothing was set before.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(win32::d3d12_test::pending_items(device->command_queue()), 0u);
    // The same contents again: no wait, no resize.
    window->set_contents(contents);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(contents->resizes, 1);
    window->clear_contents();
    // Removing contents waits as well, since queued work may still use what they own.
    EXPECT_EQ(waits, 2);
    EXPECT_FALSE(window->contents());
    // Work runs by itself again before the window is destroyed at the end of this scope.
    win32::d3d12_test::set_gpu_mode(device->command_queue(), win32::d3d12_test::gpu_mode::synchronous);
}

TEST_F(dx12_window_test, a_full_screen_window_shows_the_cursor_again_when_destroyed) {
    auto window = make(false);
    // Windows hides the cursor while this counter is below zero, so one decrement is enough.
    EXPECT_EQ(win32::cursor_counter(), -1);
    window.reset();
    EXPECT_EQ(win32::cursor_counter(), 0);
}

TEST_F(dx12_window_test, a_window_destroyed_before_its_swap_chain_is_refused_not_crashed) {
    const auto window = make(true);
    // Destroys the native window behind the object's back; the object and its swap chain live on,
    // and the next draw has to report the failure as an exception.
    win32::DestroyWindow(window->native_handle());
    EXPECT_THROW(draw(*window), vyre::graphics::dx12::dx12_function_error);
}

} // namespace
} // namespace player::ui::testing
