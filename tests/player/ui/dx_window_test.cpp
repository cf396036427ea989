// The Direct3D 11 window on headless windows and the software device: the swap chain it
// makes, drawing and presenting, occlusion, the back-buffer cache and full screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/dxgi/adapter.h"
#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/dxgi/factory.h"
#include "engine/graphics/dxgi/output.h"
#include "engine/graphics/dxgi/swap_chain.h"
#include "platform/cursor.h"
#include "platform/d3d11/test_api.h"
#include "platform/dxgi/test_api.h"
#include "platform/faults.h"
#include "platform/monitors.h"
#include "platform/time.h"
#include "player/ui/dx_window.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

namespace events = vyre::ui::events;

// Runs the Direct3D 11 window against a software device with recorded sleeps, simulated monitors
// and injected DXGI failures. SetUp builds a factory, a device on its first adapter and an
// observer on that device; make puts windows on the same adapter. Tests then send draw and size
// events and read the swap chain, the back-buffer cache, the log and the recorded contents.
// TearDown releases contents, device and factory in that order and then fails the test on debug
// messages or objects still alive.
class dx_window_test : public headless_test {
protected:
    void SetUp() override {
        headless_test::SetUp();
        // Requested delays are noted in the vector, so a test can check their length.
        win32::set_sleep_hook([this](win32::DWORD milliseconds) { sleeps.push_back(milliseconds); });
        registry.set(&symbols);
        factory = std::make_unique<vyre::dxgi::factory>();
        vyre::graphics::dx::dx_device_creation_parameters parameters(vyre::logging::global_logger());
        parameters.adapter = &factory->get_adapter(0);
        parameters.feature_levels.push_back(0xb000);
        // The debug layer produces the messages that TearDown turns into failures.
        parameters.creation_flags = win32::D3D11_CREATE_DEVICE_DEBUG;
        device = std::make_unique<vyre::graphics::dx::dx_device>(registry, parameters);
        observer = std::make_unique<win32::d3d11_test::device_observer>(device->native());
        contents = std::make_shared<recording_contents>();
    }
    void TearDown() override {
        contents.reset();
        device.reset();
        // The device was created on an adapter obtained from this factory, so the factory goes
        // after it.
        factory.reset();
        // The hook captures this fixture and must not stay installed past its life.
        win32::set_sleep_hook({});
        win32::set_virtual_monitors({});
        win32::dxgi_test::reset();
        for (const auto& message : observer->messages()) ADD_FAILURE() << message.id << ": " << message.description;
        EXPECT_EQ(observer->live_objects(), 0);
        headless_test::TearDown();
    }

    std::unique_ptr<dx_window> make(const dx_window_options& options, int width = 320, int height = 240) {
        window_settings settings;
        settings.width = width;
        settings.height = height;
        return std::make_unique<dx_window>(settings, *device, *factory, factory->get_adapter(0), options);
    }
    // The swap chain size is left at its default, so the window derives it from the client area;
    // the rendering size of 640x480 is separate from it.
    static dx_window_options windowed() {
        dx_window_options options;
        options.windowed = true;
        options.rendering_size[0] = 640;
        options.rendering_size[1] = 480;
        return options;
    }
    static bool draw(dx_window& window) {
        events::draw_event event(0, 0, 1, 1);
        window.on_draw(event);
        return event.handled;
    }
    // A failed query is reported as a test failure and yields a zeroed description, so later
    // comparisons fail too instead of reading garbage.
    static win32::DXGI_SWAP_CHAIN_DESC desc_of(dx_window& window) {
        win32::DXGI_SWAP_CHAIN_DESC desc{};
        EXPECT_EQ(window.swap_chain().native()->GetDesc(&desc), win32::S_OK);
        return desc;
    }

    vyre::globals registry;
    vyre::symbol_table symbols;
    vyre::graphics::testing::log_capture log;
    std::vector<win32::DWORD> sleeps;
    std::unique_ptr<vyre::dxgi::factory> factory;
    std::unique_ptr<vyre::graphics::dx::dx_device> device;
    std::unique_ptr<win32::d3d11_test::device_observer> observer;
    std::shared_ptr<recording_contents> contents;
};

TEST_F(dx_window_test, a_windowed_chain_takes_the_client_area_at_least_one_by_one) {
    // A 0x0 client area is raised to 1x1, because a swap chain needs buffers of at least one
    // pixel.
    const auto window = make(windowed(), 0, 0);
    const auto desc = desc_of(*window);
    EXPECT_EQ(desc.BufferDesc.Width, 1u);
    EXPECT_EQ(desc.BufferDesc.Height, 1u);
    EXPECT_EQ(desc.BufferCount, 2u);
    EXPECT_EQ(desc.Windowed, win32::TRUE);
    EXPECT_EQ(desc.BufferUsage, 0x60u);
    EXPECT_EQ(desc.BufferDesc.Scaling, win32::DXGI_MODE_SCALING_CENTERED);
    // Comparing the whole vector proves that there was exactly one sleep, of one second, since
    // SetUp.
    EXPECT_EQ(sleeps, std::vector<win32::DWORD>{1000});
    EXPECT_FALSE(window->swap_chain().is_fullscreen());
    const auto messages = log.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Creating windowed swap chain: 1x1"), messages.end());
    // The rendering size keeps its 640x480 although the chain shrank to a single pixel.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Rendering resolution: 640x480"), messages.end());
}

TEST_F(dx_window_test, full_screen_takes_the_closest_mode_unless_a_whole_size_is_asked) {
    for (const auto& [asked, expected] :
         std::vector<std::pair<std::pair<int, int>, std::pair<unsigned, unsigned>>>{
             {{0, 1080}, {1920, 1080}}, {{1280, 720}, {1280, 720}}}) {
        dx_window_options options;
        options.swap_chain_size[0] = asked.first;
        options.swap_chain_size[1] = asked.second;
        options.stretched = true;
        options.triple_buffering = true;
        const auto window = make(options);
        const auto desc = desc_of(*window);
        EXPECT_EQ(desc.BufferDesc.Width, expected.first) << asked.first;
        EXPECT_EQ(desc.BufferDesc.Height, expected.second) << asked.first;
        // Triple buffering adds a buffer to the two of the default.
        EXPECT_EQ(desc.BufferCount, 3u);
        EXPECT_TRUE(window->swap_chain().is_fullscreen());
        // Stretching makes the viewport as wide as the chain, whatever the rendering size.
        EXPECT_EQ(window->viewport().width, static_cast<float>(expected.first)) << "stretched";
    }
}

TEST_F(dx_window_test, the_first_draw_only_flushes_and_later_ones_present) {
    const auto window = make(windowed());
    window->set_contents(contents);
    EXPECT_EQ(contents->resizes, 1);
    // The first event renders the contents and flushes the immediate context but presents nothing,
    // so the draw count runs one ahead of the present count from here on.
    EXPECT_TRUE(draw(*window));
    EXPECT_EQ(contents->draws, 1);
    EXPECT_EQ(win32::dxgi_test::presents(window->swap_chain().native()), 0u);
    auto* immediate = device->native_immediate_context();
    EXPECT_EQ(win32::d3d11_test::counters(immediate).flushes, 1u);
    EXPECT_TRUE(draw(*window));
    EXPECT_EQ(win32::dxgi_test::presents(window->swap_chain().native()), 1u);
    EXPECT_EQ(contents->draws, 2);
    // Two draws leave one cached entry, so the second draw reused it.
    EXPECT_EQ(window->cached_back_buffers(), 1u);
}

TEST_F(dx_window_test, an_occluded_chain_draws_nothing_until_its_test_present_succeeds) {
    const auto window = make(windowed());
    window->set_contents(contents);
    // Uses up the draw that only flushes. The next one presents, and presenting is how the window
    // learns that it is occluded.
    draw(*window);
    win32::dxgi_test::set_occluded(true);
    // This draw still renders, because the occlusion comes back as the result of its present. The
    // following one is refused, which is why the draw count stays at 2.
    EXPECT_TRUE(draw(*window));
    EXPECT_TRUE(window->swap_chain().is_occluded());
    EXPECT_FALSE(draw(*window));
    EXPECT_EQ(contents->draws, 2);
    win32::dxgi_test::set_occluded(false);
    EXPECT_TRUE(draw(*window)) << "drawing resumes in the same event";
    // Four events gave three renderings: the flushed one, the one whose present met the occlusion,
    // and the one after it ended.
    EXPECT_EQ(contents->draws, 3);
    EXPECT_FALSE(window->swap_chain().is_occluded());
}

TEST_F(dx_window_test, a_changed_size_drops_the_cached_back_buffers) {
    const auto window = make(windowed());
    window->set_contents(contents);
    draw(*window);
    events::size_event resized(200, 100, events::size_restored);
    window->on_size(resized);
    // A new size empties the cache, the draw below fills it with one entry, and the same 200x100
    // again leaves that entry alone.
    EXPECT_EQ(window->cached_back_buffers(), 0u);
    draw(*window);
    events::size_event same(200, 100, events::size_restored);
    window->on_size(same);
    EXPECT_EQ(window->cached_back_buffers(), 1u);
    // With the cache empty the chain can resize: no view of its buffer is left.
    events::size_event again(300, 200, events::size_restored);
    window->on_size(again);
    // DXGI refuses to resize buffers while references to them are held, so this call would throw
    // if the cache still kept a view.
    EXPECT_NO_THROW(window->swap_chain().resize_buffers());
}

TEST_F(dx_window_test, the_primary_output_comes_first_and_a_failed_settings_query_is_no_error) {
    // The primary monitor is listed second and has a different refresh rate, so taking the first
    // entry by mistake would show up as 75 instead of 50.
    win32::set_virtual_monitors({{{1920, 0, 3200, 1024}, false, 32, 75}, {{0, 0, 1920, 1080}, true, 32, 50}});
    // One settings query fails, and the window must still come up.
    win32::faults::fail_next("EnumDisplaySettingsW", 1);
    const auto window = make(dx_window_options{});
    EXPECT_TRUE(window->chosen_output().is_primary());
    win32::DXGI_SWAP_CHAIN_FULLSCREEN_DESC fullscreen{};
    // The full-screen description is offered by the newer interface, not by the base one the
    // window hands out.
    const auto chain1 = win32::com_ptr<win32::IDXGISwapChain>(window->swap_chain().native()).as<win32::IDXGISwapChain1>();
    ASSERT_EQ(chain1->GetFullscreenDesc(&fullscreen), win32::S_OK);
    EXPECT_EQ(fullscreen.RefreshRate.Numerator, 50u) << "the closest mode's rate, asked for 60";
}

TEST_F(dx_window_test, leaving_in_full_screen_switches_to_windowed_first_and_shows_the_cursor) {
    // The counter is not reset by this fixture, so the test compares with the value it found.
    const int cursor = win32::cursor_counter();
    {
        const auto window = make(dx_window_options{});
        EXPECT_EQ(win32::cursor_counter(), cursor - 1);
        // Clearing just before the window goes out of scope makes the first message left the first
        // one of the shutdown.
        log.clear();
    }
    EXPECT_EQ(win32::cursor_counter(), cursor);
    const auto messages = log.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Shutting down in full-screen mode, switching to windowed first.");
}

TEST_F(dx_window_test, an_adapter_without_outputs_makes_no_window) {
    win32::dxgi_test::set_outputs_hidden(true);
    try {
        // The constructor is expected to throw. The failure on the next line is reached only if it
        // returns, and an exception of another type escapes the handler and fails the test as
        // well.
        make(windowed());
        ADD_FAILURE() << "made";
    } catch (const vyre::exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "No outputs found on DXGI adapter.");
    }
}

TEST_F(dx_window_test, full_screen_refused_by_dxgi_names_the_call) {
    win32::dxgi_test::set_fullscreen_unavailable(true);
    try {
        make(dx_window_options{});
        ADD_FAILURE() << "made";
    } catch (const vyre::dxgi::function_error& error) {
        // The error keeps the DXGI result code, and its text names the call that was refused.
        EXPECT_EQ(error.result(), win32::DXGI_ERROR_NOT_CURRENTLY_AVAILABLE);
        EXPECT_NE(std::string(error.what()).find("IDXGISwapChain::SetFullscreenState"), std::string::npos);
    }
}

} // namespace
} // namespace player::ui::testing
