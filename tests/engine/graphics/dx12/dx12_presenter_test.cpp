/*
 * Tests presenting to a headless window and choosing the output to present on. A frame takes the
 * next back buffer, which may wait for the fence of an earlier present, records and submits its
 * transitions, and then presents. A present can show the frame, drop it when the waitable object
 * refuses, or throw when the window is occluded. Monitors, occlusion and faults are process-wide
 * settings of the test platform, so the fixture restores the monitor and DXGI state after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/device_context.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_presenter.h"
#include "engine/graphics/dx12/dxgi_utility.h"
#include "platform/dxgi/test_api.h"
#include "platform/faults.h"
#include "platform/window_layer.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

namespace vyre::graphics::dx12::testing {
namespace {

using namespace win32;

LRESULT plain_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    return DefWindowProcW(window, message, w_param, l_param);
}

// A shown headless window to present to, the monitor table back to its default afterwards.
class dx12_presentation : public dx12_device_test {
protected:
    void SetUp() override {
        dx12_device_test::SetUp();
        use_headless_windows();
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = plain_procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"vyre_dx12_presenter_test";
        ASSERT_NE(RegisterClassExW(&description), 0);
        window = CreateWindowExW(0, L"vyre_dx12_presenter_test", L"Test", WS_OVERLAPPEDWINDOW, 0, 0, 336, 279, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(window, SW_SHOW);
    }
    void TearDown() override {
        // The presenter goes first because it was given a plain pointer to the device and the
        // window handle. The window then has to go before its class, which Windows does not
        // unregister while a window still uses it.
        presenter.reset();
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClassW(L"vyre_dx12_presenter_test", GetModuleHandleW(nullptr));
        set_virtual_monitors({});
        dxgi_test::reset();
        dx12_device_test::TearDown();
    }

    // The size is given as 64 by 32 and does not follow the window. The last argument is the
    // number of back buffers, and there are as many fence pairs.
    void make_presenter(int flags = presenter_waitable) {
        presenter = std::make_unique<dx12_single_device_presenter>(device.get(), math::vector<int, 2>{64, 32}, window,
                                                                    flags, 4);
    }
    IDXGISwapChain3* chain() { return presenter->swap_chain().native(); }
    // One frame: the back buffer to RENDER_TARGET and back, handed over, submitted, presented.
    texture* frame() {
        texture* target = presenter->next_render_target();
        device_context& context = *device->immediate_context();
        context.begin_command_list();
        context.transition_for_binding(target->native(), bind_flags::render_target);
        // DXGI needs the back buffer in the common state, which has the same value as PRESENT,
        // when it is presented. The list doing this must be submitted before present is called.
        context.transition_to_common(target->native());
        context.finish_command_list();
        context.execute_command_list();
        device->submit_executed();
        presenter->present();
        return target;
    }

    HWND window = nullptr;
    std::unique_ptr<dx12_single_device_presenter> presenter;
};

TEST_F(dx12_presentation, the_flags_choose_full_screen_and_the_waitable_object) {
    // Flags 3 hold every bit of 2, yet give no waitable object: full screen takes precedence. In
    // the windowed case 0x42 is the mode switch flag 2 plus the waitable object flag 0x40.
    const struct {
        int flags;
        BOOL windowed;
        UINT chain_flags;
        bool waitable;
    } cases[] = {{3, FALSE, 2, false}, {2, TRUE, 0x42, true}, {0, TRUE, 2, false}};
    for (const auto& c : cases) {
        make_presenter(c.flags);
        DXGI_SWAP_CHAIN_DESC desc{};
        ASSERT_EQ(chain()->GetDesc(&desc), S_OK);
        EXPECT_EQ(desc.Windowed, c.windowed) << c.flags;
        EXPECT_EQ(desc.Flags, c.chain_flags) << c.flags;
        EXPECT_EQ(desc.SwapEffect, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
        EXPECT_EQ(desc.BufferCount, 4u);
        EXPECT_EQ(static_cast<bool>(presenter->swap_chain().waitable()), c.waitable) << c.flags;
        UINT latency = 0;
        // DXGI answers the latency query only for a chain created with the waitable object flag.
        if (c.waitable) {
            ASSERT_EQ(chain()->GetMaximumFrameLatency(&latency), S_OK);
            EXPECT_EQ(latency, 2u);
        }
        // The next presenter would otherwise be built before the assignment destroyed this one,
        // and DXGI allows only one flip-model chain on a window at a time.
        presenter.reset();
    }
}

TEST_F(dx12_presentation, the_waitable_object_goes_with_the_chain) {
    make_presenter();
    // A weak pointer watches the object without keeping it alive, so it expires only if the chain
    // was its last owner.
    const std::weak_ptr<kernel_object> waitable = presenter->swap_chain().waitable();
    EXPECT_FALSE(waitable.expired());
    presenter.reset();
    EXPECT_TRUE(waitable.expired());
}

TEST_F(dx12_presentation, back_buffers_are_wrapped_as_render_target_textures) {
    make_presenter();
    texture* target = presenter->next_render_target();
    EXPECT_EQ(target->desc().width, 64u);
    EXPECT_EQ(target->desc().height, 32u);
    EXPECT_EQ(target->desc().format, 28u);
    EXPECT_EQ(target->desc().bind_flags, bind_flags::render_target);
    EXPECT_TRUE(target->render_target_view());
}

TEST_F(dx12_presentation, a_frame_the_waitable_object_refuses_is_dropped_with_its_fence_signalled) {
    make_presenter();
    const unsigned presents = dxgi_test::presents(chain());
    // Brings the waitable object to zero, as if the allowed number of frames were already in
    // flight.
    dxgi_test::drain_waitable(chain());
    // Bound before present moves on to pair 1, so the reference still shows pair 0 and its updated
    // value afterwards.
    const fence_array::pair& first = presenter->fences().current();
    presenter->present();
    EXPECT_EQ(dxgi_test::presents(chain()), presents);
    EXPECT_EQ(first.value, 1001u);
    // Signalling matters even for a dropped frame: the ring comes back to this pair later and
    // would wait for 1001 without end.
    EXPECT_EQ(first.fence->GetCompletedValue(), 1001u);
    EXPECT_EQ(presenter->fences().current_index(), 1u);
    EXPECT_EQ(chain()->GetCurrentBackBufferIndex(), 0u);
}

TEST_F(dx12_presentation, an_occluded_present_throws_and_the_test_present_reports_it) {
    make_presenter();
    EXPECT_FALSE(presenter->is_occluded());
    dxgi_test::set_occluded(true);
    EXPECT_TRUE(presenter->is_occluded());
    // DXGI_STATUS_OCCLUDED is a success code, so a plain test for failure would let it through.
    // The presenter still reports it as an error, and the chain stays on buffer 0.
    expect_native_failure([&] { presenter->present(); }, "swap_chain", "m_swap_chain->Present(0, 0)",
                          DXGI_STATUS_OCCLUDED);
    EXPECT_EQ(chain()->GetCurrentBackBufferIndex(), 0u);
}

TEST_F(dx12_presentation, the_fifth_frame_waits_for_the_first_present) {
    make_presenter();
    hold_queue();
    ID3D12Fence* const first_fence = presenter->fences().current().fence.get();
    std::vector<UINT64> waits;
    // Only waits on the presenter's first fence are recorded, but the queue is run for any fence,
    // so that no other wait can block the test.
    d3d12_test::set_wait_hook([&](ID3D12Fence* fence, UINT64 value) {
        if (fence == first_fence) waits.push_back(value);
        d3d12_test::run_until(queue(), fence, value);
    });
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(waits.empty());
    // Presents 3 and 4 found the waitable object at 0: dropped, their fences signalled all the same.
    EXPECT_EQ(dxgi_test::presents(chain()), 2u);
    // Only two of the four frames were presented, so the chain stands at buffer 2 while the four
    // fence pairs have wrapped to index 0.
    EXPECT_EQ(chain()->GetCurrentBackBufferIndex(), 2u);
    EXPECT_EQ(presenter->fences().current_index(), 0u);
    texture* fifth = presenter->next_render_target();
    EXPECT_EQ(waits, std::vector<UINT64>{1001});
    // The two indices now differ, which shows that the returned texture follows the chain's
    // current back buffer, 2, and not the fence index, 0.
    com_ptr<ID3D12Resource> current;
    ASSERT_EQ(chain()->GetBuffer(chain()->GetCurrentBackBufferIndex(), IID_PPV_ARGS(current.receive())), S_OK);
    EXPECT_EQ(record_of(fifth->native()).data.get(), current.get());
}

using dx12_outputs = dx12_presentation;

// Takes a position and a size and turns them into edges: rect(800, 0, 1920, 1080) has its right
// edge at 2720.
RECT rect(LONG x, LONG y, LONG width, LONG height) { return {x, y, x + width, y + height}; }

TEST_F(dx12_outputs, the_primary_monitor_comes_first_then_the_attached_outputs) {
    const com_ptr<IDXGIFactory4> factory = create_factory();
    const com_ptr<IDXGIAdapter1> adapter = get_adapter(factory.get());
    // Identifies the chosen output by its left edge, 0 or 800. No output would also read as 0, so
    // the cases without one test the pointer instead.
    const auto chosen = [&] {
        const com_ptr<IDXGIOutput> output = select_output(adapter.get());
        DXGI_OUTPUT_DESC desc{};
        if (output) output->GetDesc(&desc);
        return desc.DesktopCoordinates.left;
    };
    // The primary monitor is listed second, so taking simply the first output would give 0 here.
    set_virtual_monitors({{rect(0, 0, 800, 600), false}, {rect(800, 0, 1920, 1080), true}});
    EXPECT_EQ(chosen(), 800);
    set_virtual_monitors({{rect(0, 0, 800, 600), false}, {rect(800, 0, 1024, 768), false}});
    // Neither monitor is primary now and the first one is detached, which leaves the one at 800.
    dxgi_test::set_detached_outputs(1);
    EXPECT_EQ(chosen(), 800);
    dxgi_test::set_outputs_hidden(true);
    EXPECT_FALSE(select_output(adapter.get()));
    dxgi_test::set_outputs_hidden(false);
    // A failure other than DXGI_ERROR_NOT_FOUND ends the enumeration too: no output of it.
    faults::fail_next("IDXGIAdapter::EnumOutputs", static_cast<DWORD>(DXGI_ERROR_INVALID_CALL));
    EXPECT_FALSE(select_output(adapter.get()));
}

TEST_F(dx12_outputs, a_description_that_fails_stops_the_choice) {
    const com_ptr<IDXGIFactory4> factory = create_factory();
    const com_ptr<IDXGIAdapter1> adapter = get_adapter(factory.get());
    // Two outputs are needed, since descriptions are read when one output is compared with
    // another.
    set_virtual_monitors({{rect(0, 0, 800, 600), false}, {rect(800, 0, 1920, 1080), true}});
    faults::fail_next("IDXGIOutput::GetDesc", static_cast<DWORD>(E_FAIL));
    try {
        select_output(adapter.get());
        ADD_FAILURE() << "no error";
    } catch (const dx12_function_error& error) {
        const std::string text = error.what();
        // Which side of the comparison is read first is not fixed, so the single fault may hit
        // either call.
        EXPECT_TRUE(text.find("Expression: lhs->GetDesc(&lhs_desc)") != std::string::npos ||
                    text.find("Expression: rhs->GetDesc(&rhs_desc)") != std::string::npos)
            << text;
        EXPECT_TRUE(text.starts_with("File: dxgi_utility\n")) << text;
    }
}

// An output whose monitor the window layer does not know.
class unknown_monitor_output final : public com_object<IDXGIOutput> {
public:
    HRESULT GetParent(REFIID, void** parent) override {
        *parent = nullptr;
        return E_NOINTERFACE;
    }
    // Succeeds with a zeroed description, so the monitor handle is null and the caller has to cope
    // with a failed monitor lookup, not with a failed call.
    HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override {
        *desc = {};
        return S_OK;
    }
    HRESULT GetDisplayModeList(DXGI_FORMAT, UINT, UINT*, DXGI_MODE_DESC*) override { return E_NOTIMPL; }
};

TEST_F(dx12_outputs, the_desktop_size_is_the_monitor_size_or_one_by_one) {
    set_virtual_monitors({{rect(0, 0, 1920, 1080), true}});
    const com_ptr<IDXGIFactory4> factory = create_factory();
    const com_ptr<IDXGIOutput> output = select_output(get_adapter(factory.get()).get());
    ASSERT_TRUE(output);
    // The result is the size in pixels, not a reduced ratio such as 16 by 9.
    EXPECT_EQ(desktop_aspect_ratio(output.get()), (math::vector<int, 2>{1920, 1080}));
    const com_ptr<IDXGIOutput> unknown = com_ptr<IDXGIOutput>::adopt(new unknown_monitor_output);
    // An unknown monitor gives 1 by 1 and not zero, so dividing one side by the other still works.
    EXPECT_EQ(desktop_aspect_ratio(unknown.get()), (math::vector<int, 2>{1, 1}));
}

class dx12_warp_device : public dx12_device_test {};

TEST_F(dx12_warp_device, use_warp_creates_the_device_on_the_warp_adapter) {
    // The fixture's own device is created without naming an adapter, which makes the adapter found
    // below a result of the WARP request.
    EXPECT_EQ(observer->adapter(), nullptr);
    device.reset();
    observer.reset();
    device = std::make_unique<dx12_device>(&registry, ring_size());
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    device->initialize(D3D_DRIVER_TYPE_WARP, 1, &level, false);
    // The observer is tied to one native device, so the replacement needs a new one, which the
    // fixture then uses in its teardown.
    observer = std::make_unique<d3d12_test::device_observer>(device->native());
    const com_ptr<IDXGIAdapter1> adapter = com_ptr<IUnknown>(observer->adapter()).as<IDXGIAdapter1>();
    ASSERT_TRUE(adapter);
    DXGI_ADAPTER_DESC1 desc{};
    ASSERT_EQ(adapter->GetDesc1(&desc), S_OK);
    EXPECT_EQ(std::wstring(desc.Description), L"Tessarin WARP adapter");
}

} // namespace
} // namespace vyre::graphics::dx12::testing
