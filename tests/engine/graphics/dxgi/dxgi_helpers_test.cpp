/*
 * Runs the DXGI helpers for factories, adapters, outputs and swap chains against a simulated
 * layer. The fixture supplies a headless window, a Direct3D 11 device on a chosen adapter and a
 * swap chain description, and the tests steer the layer through switches for monitors, adapter
 * count, occlusion and failing calls. Those switches are global and outlive a single test, so
 * TearDown puts them back. Errors are checked by type and often by text, because the failing
 * call's name is part of what the helpers promise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/dxgi/adapter.h"
#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/dxgi/factory.h"
#include "engine/graphics/dxgi/output.h"
#include "engine/graphics/dxgi/swap_chain.h"
#include "engine/graphics/graphics_error.h"
#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/test_api.h"
#include "platform/dxgi/test_api.h"
#include "platform/faults.h"
#include "platform/monitors.h"
#include "platform/window_layer.h"

namespace vyre::dxgi {
namespace {

win32::LRESULT plain_procedure(win32::HWND window, win32::UINT message, win32::WPARAM w, win32::LPARAM l) {
    return win32::DefWindowProcW(window, message, w, l);
}

class dxgi_helpers : public ::testing::Test {
protected:
    void SetUp() override {
        win32::use_headless_windows();
        win32::WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = plain_procedure;
        description.hInstance = win32::GetModuleHandleW(nullptr);
        description.lpszClassName = L"vyre_dxgi_helpers";
        ASSERT_NE(win32::RegisterClassExW(&description), 0);
        m_window = win32::CreateWindowExW(0, L"vyre_dxgi_helpers", L"Test", win32::WS_OVERLAPPEDWINDOW, 0, 0,
                                          336, 279, nullptr, nullptr, win32::GetModuleHandleW(nullptr), nullptr);
        win32::ShowWindow(m_window, win32::SW_SHOW);
    }
    void TearDown() override {
        // The window goes before its class, since Windows refuses to unregister a class that still
        // has a window.
        win32::DestroyWindow(m_window);
        win32::UnregisterClassW(L"vyre_dxgi_helpers", win32::GetModuleHandleW(nullptr));
        win32::set_virtual_monitors({});
        win32::dxgi_test::reset();
        win32::faults::clear();
    }

    win32::com_ptr<win32::ID3D11Device> device_on(const adapter& chosen) {
        win32::com_ptr<win32::ID3D11Device> device;
        // Direct3D 11 accepts an explicit adapter only together with the unknown driver type;
        // naming a hardware type here would fail the call.
        EXPECT_EQ(win32::D3D11CreateDevice(chosen.native(), win32::D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr,
                                           0, win32::D3D11_SDK_VERSION, device.receive(), nullptr, nullptr),
                  win32::S_OK);
        return device;
    }
    // Describes two 320x240 buffers for the fixture's window, so it is of use only once SetUp has
    // made that window. Passing FALSE asks for a fullscreen chain.
    win32::DXGI_SWAP_CHAIN_DESC desc(win32::BOOL windowed = win32::TRUE) const {
        win32::DXGI_SWAP_CHAIN_DESC d{};
        d.BufferDesc = {320, 240, {0, 1}, 28, 1, win32::DXGI_MODE_SCALING_CENTERED};
        d.SampleDesc = {1, 0};
        d.BufferUsage = 0x60;
        d.BufferCount = 2;
        d.OutputWindow = m_window;
        d.Windowed = windowed;
        d.Flags = win32::DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
        return d;
    }

    win32::HWND m_window = nullptr;
};

TEST_F(dxgi_helpers, the_factory_holds_its_adapters_and_errors_name_the_call) {
    factory made;
    EXPECT_EQ(made.adapter_count(), 1u);
    // With one adapter the only valid index is 0, so index 1 is the first one out of range.
    EXPECT_THROW(made.get_adapter(1), graphics::graphics_error);
    win32::dxgi_test::set_adapter_count(0);
    // The changed count is seen by a factory made after the switch, hence the new temporary.
    EXPECT_EQ(factory().adapter_count(), 0u);
    // Makes the next creation fail. The expected text shows E_FAIL, 0x80004005, as a signed
    // decimal: -2147467259.
    win32::faults::fail_next("CreateDXGIFactory1", static_cast<win32::DWORD>(win32::E_FAIL));
    try {
        factory failed;
        ADD_FAILURE() << "made";
    } catch (const function_error& error) {
        EXPECT_STREQ(error.what(), "DXGI call CreateDXGIFactory1 failed [-2147467259]");
    }
}

TEST_F(dxgi_helpers, outputs_read_their_monitor_and_find_the_closest_mode) {
    // The primary monitor is listed second and starts at x = 1280, so a helper that took the first
    // output, or the one at the origin, for the primary would fail here. Its rectangle spans 3200
    // - 1280 = 1920 by 1080.
    win32::set_virtual_monitors({{{0, 0, 1280, 1024}, false, 32, 75}, {{1280, 0, 3200, 1080}, true, 32, 60}});
    factory made;
    const auto outputs = made.get_adapter(0).enumerate_outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_FALSE(outputs[0]->is_primary());
    EXPECT_TRUE(outputs[1]->is_primary());
    EXPECT_EQ(outputs[1]->monitor_info().rcMonitor.left, 1280);
    // The closest mode may be larger or smaller than the request: 1900x1000 goes up to 1920x1080,
    // and 800x640 goes down to 800x600. A width of 0 does not match on the height alone; it gives
    // 640x480 even with 1080 asked for.
    const struct {
        win32::UINT width;
        win32::UINT height;
        win32::UINT found_width;
        win32::UINT found_height;
    } cases[] = {{1920, 1080, 1920, 1080}, {1900, 1000, 1920, 1080}, {0, 1080, 640, 480}, {800, 640, 800, 600}};
    for (const auto& c : cases) {
        const win32::DXGI_MODE_DESC found =
            outputs[1]->find_closest_display_mode({c.width, c.height, {60, 1}, 28, 1, 2});
        EXPECT_EQ(found.Width, c.found_width) << c.width << "x" << c.height;
        EXPECT_EQ(found.Height, c.found_height) << c.width << "x" << c.height;
    }
    try {
        // When no mode has the requested format the helper throws and does not return an empty
        // mode.
        outputs[0]->find_closest_display_mode({640, 480, {60, 1}, 87, 1, 2});
        ADD_FAILURE() << "found";
    } catch (const graphics::graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find("output: No display mode for requested format available."),
                  std::string::npos);
    }
}

TEST_F(dxgi_helpers, swap_chains_present_and_track_occlusion) {
    factory made;
    const auto device = device_on(made.get_adapter(0));
    const auto chain = made.create_swap_chain(device.get(), desc());
    win32::DXGI_SWAP_CHAIN_FULLSCREEN_DESC fullscreen{};
    const auto chain1 = win32::com_ptr<win32::IDXGISwapChain>(chain->native()).as<win32::IDXGISwapChain1>();
    ASSERT_EQ(chain1->GetFullscreenDesc(&fullscreen), win32::S_OK);
    // The mode's scaling was set in the older description, so reading it back through the newer
    // interface shows that it was carried across.
    EXPECT_EQ(fullscreen.Scaling, win32::DXGI_MODE_SCALING_CENTERED) << "the mode's scaling goes here";
    chain->present(0, 0);
    EXPECT_FALSE(chain->is_occluded());
    win32::dxgi_test::set_occluded(true);
    chain->present(0, 0);
    EXPECT_TRUE(chain->is_occluded());
    win32::dxgi_test::set_occluded(false);
    // A test present asks for the status without showing a frame. It is enough to clear the
    // occluded flag once the window is visible again.
    chain->present(0, win32::DXGI_PRESENT_TEST);
    EXPECT_FALSE(chain->is_occluded());
    // Three calls were made but one frame counts: neither the occluded present nor the test
    // present adds to the number.
    EXPECT_EQ(win32::dxgi_test::presents(chain->native()), 1u);
    EXPECT_FALSE(chain->is_fullscreen());
    chain->resize_buffers();
    // Without IDXGISwapChain1 the plain Present serves.
    win32::dxgi_test::set_swap_chain1(false);
    // The switch is set before this chain is made, so its helper finds no newer interface to
    // present through.
    const auto plain = made.create_swap_chain(device.get(), desc());
    plain->present(0, 0);
    EXPECT_EQ(win32::dxgi_test::presents(plain->native()), 1u);
}

TEST_F(dxgi_helpers, an_occluded_creation_releases_the_chain_and_throws_its_own_error) {
    factory made;
    const auto device = device_on(made.get_adapter(0));
    const win32::d3d11_test::device_observer observer(device.get());
    // Taken before the attempt, so any object the failed creation left on the device would show as
    // a difference.
    const int before = observer.live_objects();
    win32::dxgi_test::set_create_occluded(true);
    EXPECT_THROW(made.create_swap_chain(device.get(), desc(win32::FALSE)), create_swap_chain_status_occluded);
    EXPECT_EQ(observer.live_objects(), before) << "the back buffer went with the chain";
    // A device of another factory cannot present through this one.
    factory other;
    EXPECT_THROW(other.create_swap_chain(device.get(), desc()), function_error);
}

TEST_F(dxgi_helpers, resizing_with_a_buffer_held_fails_with_the_call_named) {
    factory made;
    const auto device = device_on(made.get_adapter(0));
    const auto chain = made.create_swap_chain(device.get(), desc());
    win32::com_ptr<win32::ID3D11Texture2D> held;
    // DXGI resizes a chain only when no reference to its buffers is left, and this one stays held
    // across the call.
    ASSERT_EQ(chain->native()->GetBuffer(0, IID_PPV_ARGS(held.receive())), win32::S_OK);
    try {
        chain->resize_buffers();
        ADD_FAILURE() << "resized";
    } catch (const function_error& error) {
        // The original result code has to survive in the exception along with the name of the
        // call.
        EXPECT_EQ(error.result(), win32::DXGI_ERROR_INVALID_CALL);
        EXPECT_NE(std::string(error.what()).find("IDXGISwapChain::ResizeBuffers"), std::string::npos);
    }
}

} // namespace
} // namespace vyre::dxgi
