/*
 * Exercises DXGI factories, adapters, outputs and swap chains against headless windows, with
 * switches that force conditions such as occlusion or a refused full screen. The fixture builds a
 * factory, takes its first adapter and makes a Direct3D 11 device on it; the swap chain tests then
 * create chains for windows made by the fixture. Monitors, test switches and injected faults are
 * shared beyond one test, so TearDown puts them back. Window sizes matter in many checks: the
 * frame takes 16 pixels of width and 39 of height.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d11/d3d11_api.h"
#include "platform/dxgi/test_api.h"
#include "platform/faults.h"
#include "platform/monitors.h"
#include "platform/window_layer.h"

namespace win32 {
namespace {

LRESULT plain_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    return DefWindowProcW(window, message, w_param, l_param);
}

// Headless windows of one class, a factory, and a Direct3D 11 device on its first adapter.
class dxgi : public ::testing::Test {
protected:
    // The order matters: headless mode comes before any window call, and the device is made on an
    // adapter from m_factory, because a swap chain is accepted only from the factory its device's
    // adapter came from.
    void SetUp() override {
        use_headless_windows();
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = plain_procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"vyre_dxgi_test";
        ASSERT_NE(RegisterClassExW(&description), 0);
        ASSERT_EQ(CreateDXGIFactory1(IID_PPV_ARGS(m_factory.receive())), S_OK);
        m_factory2 = m_factory.as<IDXGIFactory2>();
        ASSERT_TRUE(m_factory2);
        com_ptr<IDXGIAdapter1> adapter;
        ASSERT_EQ(m_factory->EnumAdapters1(0, adapter.receive()), S_OK);
        // An explicit adapter must go with D3D_DRIVER_TYPE_UNKNOWN; Direct3D 11 rejects a concrete
        // driver type next to a non-null adapter.
        ASSERT_EQ(D3D11CreateDevice(adapter.get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0,
                                    D3D11_SDK_VERSION, m_device.receive(), nullptr, nullptr),
                  S_OK);
    }
    void TearDown() override {
        m_device.reset();
        for (HWND window : m_windows) {
            // A test may have destroyed its window already, so only handles that still name a
            // window are destroyed.
            if (IsWindow(window)) DestroyWindow(window);
        }
        // Comes after the loop because a class cannot be unregistered while windows of it exist.
        UnregisterClassW(L"vyre_dxgi_test", GetModuleHandleW(nullptr));
        set_virtual_monitors({});
        dxgi_test::reset();
        faults::clear();
    }

    // A shown window of a 320 x 240 client area (a frame around it).
    HWND window() {
        // The outer size is given here: 336 - 16 = 320 and 279 - 39 = 240 give the client area.
        // The handle is remembered so that TearDown can destroy the window.
        HWND made = CreateWindowExW(0, L"vyre_dxgi_test", L"Test", WS_OVERLAPPEDWINDOW, 0, 0, 336,
                                    279, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(made, SW_SHOW);
        m_windows.push_back(made);
        return made;
    }
    // A description that creation accepts, for tests to change one field at a time. A width and
    // height of 0 make the chain take the size of the window's client area.
    static DXGI_SWAP_CHAIN_DESC1 desc1(UINT width = 0, UINT height = 0) {
        return {width, height, DXGI_FORMAT_R8G8B8A8_UNORM, FALSE, {1, 0},
                DXGI_USAGE_RENDER_TARGET_OUTPUT | DXGI_USAGE_BACK_BUFFER, 2, DXGI_SCALING_STRETCH,
                DXGI_SWAP_EFFECT_DISCARD, DXGI_ALPHA_MODE_UNSPECIFIED,
                DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH};
    }
    // Creates through m_factory2, which belongs with m_device. Passing FALSE for windowed asks for
    // a chain that starts in full screen.
    HRESULT create(HWND target, const DXGI_SWAP_CHAIN_DESC1& desc, com_ptr<IDXGISwapChain1>& chain,
                   BOOL windowed = TRUE) {
        const DXGI_SWAP_CHAIN_FULLSCREEN_DESC fullscreen{{60, 1}, 1, DXGI_MODE_SCALING_STRETCHED, windowed};
        return m_factory2->CreateSwapChainForHwnd(m_device.get(), target, &desc, &fullscreen, nullptr,
                                                  chain.receive());
    }
    // Reads the reference count without changing it: Release returns the count left after it,
    // which is the count before AddRef. With 3 references the count goes to 4 and back, and 3 is
    // returned.
    static ULONG references(IUnknown* object) {
        object->AddRef();
        return object->Release();
    }

    com_ptr<IDXGIFactory1> m_factory;
    com_ptr<IDXGIFactory2> m_factory2;
    com_ptr<ID3D11Device> m_device;
    std::vector<HWND> m_windows;
};

TEST_F(dxgi, the_factory_enumerates_its_software_adapters_then_not_found) {
    com_ptr<IDXGIAdapter1> adapter;
    ASSERT_EQ(m_factory->EnumAdapters1(0, adapter.receive()), S_OK);
    DXGI_ADAPTER_DESC1 desc{};
    ASSERT_EQ(adapter->GetDesc1(&desc), S_OK);
    EXPECT_EQ(desc.Flags, DXGI_ADAPTER_FLAG_SOFTWARE);
    // Index 1 is one past the only adapter. The failed call also leaves the pointer empty,
    // although it held adapter 0 before.
    EXPECT_EQ(m_factory->EnumAdapters1(1, adapter.receive()), DXGI_ERROR_NOT_FOUND);
    EXPECT_FALSE(adapter);

    // The count is changed before a new factory is made, and the check is made on that new
    // factory, whose index 0 is already past the end.
    dxgi_test::set_adapter_count(0);
    com_ptr<IDXGIFactory1> empty;
    ASSERT_EQ(CreateDXGIFactory1(IID_PPV_ARGS(empty.receive())), S_OK);
    EXPECT_EQ(empty->EnumAdapters1(0, adapter.receive()), DXGI_ERROR_NOT_FOUND);
    // The fault applies to the next call of that name, and its code comes back as the HRESULT. It
    // is passed as a DWORD, hence the cast.
    faults::fail_next("CreateDXGIFactory1", static_cast<DWORD>(E_OUTOFMEMORY));
    EXPECT_EQ(CreateDXGIFactory1(IID_PPV_ARGS(empty.receive())), E_OUTOFMEMORY);
}

TEST_F(dxgi, outputs_are_the_monitor_table_in_its_order) {
    // The primary monitor is deliberately second in the table, so an enumeration that put the
    // primary first would fail the checks below.
    set_virtual_monitors({{{1920, 0, 3200, 1024}, false, 32, 75}, {{0, 0, 1920, 1080}, true, 32, 60}});
    com_ptr<IDXGIAdapter1> adapter;
    ASSERT_EQ(m_factory->EnumAdapters1(0, adapter.receive()), S_OK);
    std::vector<DXGI_OUTPUT_DESC> descs;
    // The loop has no bound of its own: it ends at DXGI_ERROR_NOT_FOUND, and any other failure
    // leaves the test through the assertion.
    for (UINT i = 0;; ++i) {
        com_ptr<IDXGIOutput> output;
        const HRESULT result = adapter->EnumOutputs(i, output.receive());
        if (result == DXGI_ERROR_NOT_FOUND) break;
        ASSERT_EQ(result, S_OK);
        descs.emplace_back();
        ASSERT_EQ(output->GetDesc(&descs.back()), S_OK);
    }
    ASSERT_EQ(descs.size(), 2u);
    EXPECT_EQ(descs[0].DesktopCoordinates.left, 1920);
    // The number in the name follows the position in the table, counted from 1, so the primary
    // monitor is DISPLAY2 here.
    EXPECT_EQ(std::wstring(descs[1].DeviceName), L"\\\\.\\DISPLAY2");
    MONITORINFOEXW info;
    // GetMonitorInfoW uses cbSize to tell MONITORINFOEXW from the shorter MONITORINFO, so it must
    // be set before the call.
    info.cbSize = sizeof(MONITORINFOEXW);
    ASSERT_TRUE(GetMonitorInfoW(descs[1].Monitor, &info));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
}

TEST_F(dxgi, display_modes_are_the_monitor_size_and_smaller_common_sizes) {
    set_virtual_monitors({{{0, 0, 1280, 1024}, true, 32, 75}});
    com_ptr<IDXGIAdapter1> adapter;
    ASSERT_EQ(m_factory->EnumAdapters1(0, adapter.receive()), S_OK);
    com_ptr<IDXGIOutput> output;
    ASSERT_EQ(adapter->EnumOutputs(0, output.receive()), S_OK);
    UINT count = 0;
    // With a null array the call only reports how many modes there are; the second call fills an
    // array of that size.
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr), S_OK);
    std::vector<DXGI_MODE_DESC> modes(count);
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes.data()), S_OK);
    ASSERT_FALSE(modes.empty());
    // The monitor's own size is expected last, after the smaller ones.
    EXPECT_EQ(modes.back().Width, 1280u);
    EXPECT_EQ(modes.back().Height, 1024u);
    for (const auto& mode : modes) {
        EXPECT_LE(mode.Width, 1280u);
        EXPECT_EQ(mode.RefreshRate.Numerator, 75u);
        EXPECT_EQ(mode.ScanlineOrdering, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE);
    }
    // Room for one mode is too little, as the list holds the monitor's size and smaller ones; the
    // call reports that instead of returning a cut list as a success.
    UINT small = 1;
    EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &small, modes.data()),
              DXGI_ERROR_MORE_DATA);
    // A format without modes is a success with a count of 0. The starting value of 5 shows that
    // the count is really written.
    UINT other = 5;
    EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_B8G8R8A8_UNORM, 0, &other, nullptr), S_OK);
    EXPECT_EQ(other, 0u);
}

TEST_F(dxgi, swap_chains_check_the_device_the_window_and_the_description) {
    HWND target = window();
    com_ptr<IDXGISwapChain1> chain;
    EXPECT_EQ(create(target, desc1(), chain), S_OK);

    // This factory did not produce the adapter behind m_device, so it must refuse a description
    // that is otherwise good.
    com_ptr<IDXGIFactory2> other;
    ASSERT_EQ(CreateDXGIFactory1(IID_PPV_ARGS(other.receive())), S_OK);
    const DXGI_SWAP_CHAIN_DESC1 good = desc1();
    EXPECT_EQ(other->CreateSwapChainForHwnd(m_device.get(), target, &good, nullptr, nullptr, chain.receive()),
              DXGI_ERROR_INVALID_CALL)
        << "a device presents only through its adapter's factory";
    // Each lambda runs at once and returns desc1() with a single field changed, so a refusal can
    // only come from that field. The 17 buffers are one above DXGI's limit of 16.
    const struct {
        const char* what;
        DXGI_SWAP_CHAIN_DESC1 desc;
    } refused[] = {
        {"17 buffers", [] { auto d = desc1(); d.BufferCount = 17; return d; }()},
        {"no buffer", [] { auto d = desc1(); d.BufferCount = 0; return d; }()},
        {"format", [] { auto d = desc1(); d.Format = 87; return d; }()},
        {"samples", [] { auto d = desc1(); d.SampleDesc.Count = 4; return d; }()},
        {"scaling none with discard", [] { auto d = desc1(); d.Scaling = DXGI_SCALING_NONE; return d; }()},
    };
    for (const auto& r : refused) EXPECT_EQ(create(target, r.desc, chain), DXGI_ERROR_INVALID_CALL) << r.what;
    // The handle is stale from here on. TearDown still has it in its list and skips it through
    // IsWindow.
    DestroyWindow(target);
    EXPECT_EQ(create(target, desc1(), chain), DXGI_ERROR_INVALID_CALL) << "a window that is gone";
}

TEST_F(dxgi, the_back_buffer_is_one_object_sized_like_the_client_area) {
    com_ptr<IDXGISwapChain1> chain;
    ASSERT_EQ(create(window(), desc1(), chain), S_OK);
    com_ptr<ID3D11Texture2D> first;
    com_ptr<ID3D11Texture2D> second;
    ASSERT_EQ(chain->GetBuffer(0, IID_PPV_ARGS(first.receive())), S_OK);
    ASSERT_EQ(chain->GetBuffer(0, IID_PPV_ARGS(second.receive())), S_OK);
    EXPECT_EQ(first, second);
    // The count is 1 for the chain, 1 for first and 1 for second. A chain that made a new texture
    // per call would fail both this and the comparison above.
    EXPECT_EQ(references(first.get()), 3u) << "the chain's and one per GetBuffer";
    D3D11_TEXTURE2D_DESC desc{};
    first->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 320u);
    EXPECT_EQ(desc.Height, 240u);
    EXPECT_EQ(desc.MipLevels, 1u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(desc.BindFlags, D3D11_BIND_RENDER_TARGET);
    // With DXGI_SWAP_EFFECT_DISCARD only buffer 0 can be fetched, even though the description asks
    // for two buffers.
    EXPECT_EQ(chain->GetBuffer(1, IID_PPV_ARGS(second.receive())), DXGI_ERROR_INVALID_CALL);
}

TEST_F(dxgi, presents_count_and_report_occlusion) {
    HWND target = window();
    com_ptr<IDXGISwapChain1> chain;
    ASSERT_EQ(create(target, desc1(), chain), S_OK);
    const DXGI_PRESENT_PARAMETERS parameters{};
    EXPECT_EQ(chain->Present1(0, 0, &parameters), S_OK);
    // A test present reports the state without showing a frame, so it does not count: the total
    // below is 2, from Present1 and from the Present with interval 1.
    EXPECT_EQ(chain->Present(0, DXGI_PRESENT_TEST), S_OK);
    // The next Present has a sync interval of 1, the only one here that asks to wait for a
    // vertical blank, so pacing is turned off first.
    dxgi_test::set_vsync_pacing(false);
    EXPECT_EQ(chain->Present(1, 0), S_OK);
    EXPECT_EQ(dxgi_test::presents(chain.get()), 2u);
    dxgi_test::set_occluded(true);
    EXPECT_EQ(chain->Present(0, 0), DXGI_STATUS_OCCLUDED);
    // The occlusion code is a success code, so a caller that only tests SUCCEEDED or FAILED cannot
    // notice it; it has to compare the value.
    EXPECT_TRUE(SUCCEEDED(DXGI_STATUS_OCCLUDED));
    // The switch is cleared so that the next results come from the window itself, first minimized
    // and then hidden.
    dxgi_test::set_occluded(false);
    ShowWindow(target, SW_SHOWMINIMIZED);
    EXPECT_EQ(chain->Present(0, DXGI_PRESENT_TEST), DXGI_STATUS_OCCLUDED);
    ShowWindow(target, SW_HIDE);
    EXPECT_EQ(chain->Present(0, 0), DXGI_STATUS_OCCLUDED);
    // The total is still 2: presents that return DXGI_STATUS_OCCLUDED are not counted.
    EXPECT_EQ(dxgi_test::presents(chain.get()), 2u);
    // The switch affects a chain that already exists: it stops answering for IDXGISwapChain1 but
    // still answers for the base interface.
    dxgi_test::set_swap_chain1(false);
    EXPECT_FALSE(chain.as<IDXGISwapChain1>());
    EXPECT_TRUE(chain.as<IDXGISwapChain>());
}

TEST_F(dxgi, resizing_needs_every_buffer_reference_gone_and_follows_the_window) {
    HWND target = window();
    com_ptr<IDXGISwapChain1> chain;
    ASSERT_EQ(create(target, desc1(), chain), S_OK);
    {
        com_ptr<ID3D11Texture2D> buffer;
        ASSERT_EQ(chain->GetBuffer(0, IID_PPV_ARGS(buffer.receive())), S_OK);
        com_ptr<ID3D11RenderTargetView> view;
        ASSERT_EQ(m_device->CreateRenderTargetView(buffer.get(), nullptr, view.receive()), S_OK);
        // Dropping the texture pointer is not enough, since a view keeps a reference to its
        // resource.
        buffer.reset();
        EXPECT_EQ(chain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 2), DXGI_ERROR_INVALID_CALL)
            << "the view holds the buffer";
    }
    // The new client area is 216 - 16 = 200 by 159 - 39 = 120. In ResizeBuffers, zero sizes mean
    // the client area, a zero count keeps the two buffers and DXGI_FORMAT_UNKNOWN keeps the
    // format.
    SetWindowPos(target, nullptr, 0, 0, 216, 159, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(chain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 2), S_OK);
    DXGI_SWAP_CHAIN_DESC desc{};
    ASSERT_EQ(chain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, 200u);
    EXPECT_EQ(desc.BufferDesc.Height, 120u);
    EXPECT_EQ(desc.BufferCount, 2u);
    EXPECT_EQ(desc.OutputWindow, target);

    // In full screen the buffers keep the mode's size.
    ASSERT_EQ(chain->SetFullscreenState(TRUE, nullptr), S_OK);
    // In a window this would give a width of 400 - 16 = 384. The width stays 200 because the chain
    // is in full screen.
    SetWindowPos(target, nullptr, 0, 0, 400, 400, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(chain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 2), S_OK);
    ASSERT_EQ(chain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, 200u);
    EXPECT_EQ(desc.Windowed, FALSE);
}

TEST_F(dxgi, the_full_screen_state_is_recorded_and_can_be_refused) {
    HWND target = window();
    com_ptr<IDXGISwapChain1> chain;
    ASSERT_EQ(create(target, desc1(), chain), S_OK);
    // The value 7 is neither TRUE nor FALSE, so the check below proves that the call wrote its
    // answer. The output pointer may be null.
    BOOL fullscreen = 7;
    ASSERT_EQ(chain->GetFullscreenState(&fullscreen, nullptr), S_OK);
    EXPECT_EQ(fullscreen, FALSE);
    ASSERT_EQ(chain->SetFullscreenState(TRUE, nullptr), S_OK);
    com_ptr<IDXGIOutput> output;
    ASSERT_EQ(chain->GetFullscreenState(&fullscreen, output.receive()), S_OK);
    EXPECT_EQ(fullscreen, TRUE);
    EXPECT_TRUE(output);
    // The chain returns to windowed first, so the next request is a real change of state that can
    // be refused.
    ASSERT_EQ(chain->SetFullscreenState(FALSE, nullptr), S_OK);
    dxgi_test::set_fullscreen_unavailable(true);
    EXPECT_EQ(chain->SetFullscreenState(TRUE, nullptr), DXGI_ERROR_NOT_CURRENTLY_AVAILABLE);

    // An occluded desktop: the chain is made, windowed, and creation says so.
    dxgi_test::set_create_occluded(true);
    com_ptr<IDXGISwapChain1> occluded;
    // The last argument asks for full screen. The result is a success code other than S_OK, so a
    // caller comparing with S_OK would wrongly drop a usable chain.
    EXPECT_EQ(create(target, desc1(1920, 1080), occluded, FALSE), DXGI_STATUS_OCCLUDED);
    ASSERT_TRUE(occluded);
    ASSERT_EQ(occluded->GetFullscreenState(&fullscreen, nullptr), S_OK);
    EXPECT_EQ(fullscreen, FALSE);
}

TEST_F(dxgi, the_plain_creation_call_takes_the_mode_description) {
    DXGI_SWAP_CHAIN_DESC desc{};
    // The size is given outright, so the chain keeps 64 x 48 although the window's client area is
    // 320 x 240. This older structure carries the scaling inside the mode, and GetDesc must return
    // it.
    desc.BufferDesc = {64, 48, {0, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 1, DXGI_MODE_SCALING_CENTERED};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = window();
    desc.Windowed = TRUE;
    com_ptr<IDXGISwapChain> chain;
    ASSERT_EQ(m_factory->CreateSwapChain(m_device.get(), &desc, chain.receive()), S_OK);
    DXGI_SWAP_CHAIN_DESC read{};
    ASSERT_EQ(chain->GetDesc(&read), S_OK);
    EXPECT_EQ(read.BufferDesc.Width, 64u);
    EXPECT_EQ(read.BufferDesc.Scaling, DXGI_MODE_SCALING_CENTERED);
}

} // namespace
} // namespace win32
