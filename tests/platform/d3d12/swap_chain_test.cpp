/*
 * Drives DXGI flip swap chains created on a D3D12 queue, covering creation rules, back buffers,
 * presents, frame latency and occlusion. The fixture builds a headless window and a factory, and
 * its helpers turn a shared description into a chain and fetch buffers from it. Presents travel
 * through the queue like other work, so a test can hold them back in manual mode and watch the
 * latency count recover once they run. Results are read from DXGI itself, from the test hooks and
 * from the observer's counters.
 */
#include <gtest/gtest.h>

#include "platform/dxgi/test_api.h"
#include "platform/semaphores.h"
#include "platform/window_layer.h"
#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

LRESULT plain_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    return DefWindowProcW(window, message, w_param, l_param);
}

// Flip chains on the layer's queue, over a headless window.
class flip_chains : public layer_test {
protected:
    // Headless mode has to be on before the window is created. If an ASSERT here fails, the test
    // body is skipped but TearDown still runs, possibly with window still null.
    void SetUp() override {
        layer_test::SetUp();
        use_headless_windows();
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = plain_procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"vyre_d3d12_chain_test";
        ASSERT_NE(RegisterClassExW(&description), 0);
        window = CreateWindowExW(0, L"vyre_d3d12_chain_test", L"Test", WS_OVERLAPPEDWINDOW, 0, 0, 336, 279, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(window, SW_SHOW);
        ASSERT_EQ(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.receive())), S_OK);
    }
    // The window goes before its class, because a class cannot be unregistered while a window of
    // it exists. The IsWindow check covers a set-up that stopped early and the test that destroys
    // the window itself.
    void TearDown() override {
        factory.reset();
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClassW(L"vyre_d3d12_chain_test", GetModuleHandleW(nullptr));
        dxgi_test::reset();
        layer_test::TearDown();
    }

    // Describes four 64x32 single-sampled buffers; flip effects do not support multisampled back
    // buffers. It reads window, so it is usable only after SetUp has created one.
    DXGI_SWAP_CHAIN_DESC desc(DXGI_SWAP_EFFECT effect, UINT flags) const {
        DXGI_SWAP_CHAIN_DESC made{};
        made.BufferDesc = {64, 32, {0, 0}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        made.SampleDesc = {1, 0};
        made.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        made.BufferCount = 4;
        made.OutputWindow = window;
        made.Windowed = TRUE;
        made.SwapEffect = effect;
        made.Flags = flags;
        return made;
    }

    // The default flags give the chain a frame latency waitable, which a chain made with
    // ALLOW_MODE_SWITCH alone lacks. A failed creation is recorded without stopping the test, so
    // callers that depend on the chain assert it.
    com_ptr<IDXGISwapChain3> chain(UINT flags = 0x42) {
        DXGI_SWAP_CHAIN_DESC made = desc(DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL, flags);
        com_ptr<IDXGISwapChain> created;
        EXPECT_EQ(factory->CreateSwapChain(queue.get(), &made, created.receive()), S_OK);
        return created.as<IDXGISwapChain3>();
    }

    com_ptr<ID3D12Resource> buffer_of(IDXGISwapChain3* swap_chain, UINT index) {
        com_ptr<ID3D12Resource> buffer;
        EXPECT_EQ(swap_chain->GetBuffer(index, IID_PPV_ARGS(buffer.receive())), S_OK);
        return buffer;
    }

    HWND window = nullptr;
    com_ptr<IDXGIFactory4> factory;
};

TEST_F(flip_chains, a_queue_takes_flip_effects_only) {
    // These two are the older copying effects, which a D3D12 queue cannot present with; the flip
    // effect below shows that the description is otherwise acceptable.
    for (const DXGI_SWAP_EFFECT effect : {DXGI_SWAP_EFFECT_DISCARD, DXGI_SWAP_EFFECT_SEQUENTIAL}) {
        DXGI_SWAP_CHAIN_DESC made = desc(effect, 0);
        com_ptr<IDXGISwapChain> created;
        EXPECT_EQ(factory->CreateSwapChain(queue.get(), &made, created.receive()), DXGI_ERROR_INVALID_CALL) << effect;
    }
    DXGI_SWAP_CHAIN_DESC discard = desc(DXGI_SWAP_EFFECT_FLIP_DISCARD, 0);
    com_ptr<IDXGISwapChain> created;
    EXPECT_EQ(factory->CreateSwapChain(queue.get(), &discard, created.receive()), S_OK);
}

TEST_F(flip_chains, back_buffers_are_render_targets_in_common_handed_out_as_one_object) {
    const com_ptr<IDXGISwapChain3> swap_chain = chain();
    ASSERT_TRUE(swap_chain);
    for (UINT i = 0; i < 4; ++i) {
        const com_ptr<ID3D12Resource> buffer = buffer_of(swap_chain.get(), i);
        const D3D12_RESOURCE_DESC made = buffer->GetDesc();
        EXPECT_EQ(made.Dimension, D3D12_RESOURCE_DIMENSION_TEXTURE2D);
        EXPECT_EQ(made.Width, 64u);
        EXPECT_EQ(made.Height, 32u);
        // 28 is the numeric value of DXGI_FORMAT_R8G8B8A8_UNORM, the format requested in desc().
        EXPECT_EQ(made.Format, 28u);
        EXPECT_EQ(made.Flags, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET);
        EXPECT_EQ(d3d12_test::resource_state(buffer.get()), D3D12_RESOURCE_STATE_COMMON);
        // Asking twice for one index must give the same object, not a second wrapper around the
        // same buffer.
        EXPECT_EQ(buffer_of(swap_chain.get(), i).get(), buffer.get());
    }
}

TEST_F(flip_chains, presents_advance_the_index_and_complete_on_the_timeline) {
    const com_ptr<IDXGISwapChain3> swap_chain = chain();
    ASSERT_EQ(swap_chain->SetMaximumFrameLatency(2), S_OK);
    HANDLE waitable = swap_chain->GetFrameLatencyWaitableObject();
    ASSERT_TRUE(waitable);
    EXPECT_EQ(dxgi_test::waitable_count(swap_chain.get()), 2);
    // Manual mode keeps the presents queued, so the count cannot recover between the frames of the
    // loop.
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    for (UINT frame = 0; frame < 2; ++frame) {
        // Each successful wait takes one from the count: 2 becomes 1, then 0. The zero timeout
        // makes it a poll, so a wrong count fails the test instead of hanging it.
        EXPECT_EQ(WaitForSingleObjectEx(waitable, 0, FALSE), WAIT_OBJECT_0);
        EXPECT_EQ(swap_chain->Present(0, 0), S_OK);
        // The index moves on when Present is called, even though the queued present has not run
        // yet.
        EXPECT_EQ(swap_chain->GetCurrentBackBufferIndex(), frame + 1);
    }
    // The third frame finds the count at 0 until the queued presents complete.
    EXPECT_EQ(WaitForSingleObjectEx(waitable, 0, FALSE), WAIT_TIMEOUT);
    d3d12_test::run_all(queue.get());
    // Both presents have now completed and each gave one back, taking the count from 0 to 2 again.
    EXPECT_EQ(dxgi_test::waitable_count(swap_chain.get()), 2);
    EXPECT_EQ(observer->counters().presents.load(), 2u);
    // A test present changes nothing.
    EXPECT_EQ(swap_chain->Present(0, DXGI_PRESENT_TEST), S_OK);
    EXPECT_EQ(swap_chain->GetCurrentBackBufferIndex(), 2u);
    // The caller owns the waitable handle and has to close it separately from the chain.
    CloseHandle(waitable);
}

TEST_F(flip_chains, frame_latency_needs_the_waitable_flag) {
    const com_ptr<IDXGISwapChain3> swap_chain = chain(DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH);
    EXPECT_EQ(swap_chain->SetMaximumFrameLatency(2), DXGI_ERROR_INVALID_CALL);
    EXPECT_FALSE(swap_chain->GetFrameLatencyWaitableObject());
    // A count of -1 marks a chain without a waitable, as distinct from 0, which means one that is
    // used up.
    EXPECT_EQ(dxgi_test::waitable_count(swap_chain.get()), -1);
}

TEST_F(flip_chains, a_back_buffer_presented_outside_common_is_reported) {
    const com_ptr<IDXGISwapChain3> swap_chain = chain();
    const com_ptr<ID3D12Resource> buffer = buffer_of(swap_chain.get(), 0);
    const recorder commands = open_list();
    // Moves the buffer from state 0 (common) to 4 (render target) and leaves it there, omitting
    // the transition back that a present expects.
    const D3D12_RESOURCE_BARRIER to_target = transition(buffer.get(), 0, 4);
    commands->ResourceBarrier(1, &to_target);
    execute(commands);
    // The present still succeeds; the wrong state shows up only as a message.
    EXPECT_EQ(swap_chain->Present(0, 0), S_OK);
    EXPECT_TRUE(took("PRESENT_BACK_BUFFER_STATE"));
}

TEST_F(flip_chains, occluded_presents_are_not_queued_and_a_dead_window_is_refused) {
    const com_ptr<IDXGISwapChain3> swap_chain = chain();
    dxgi_test::set_occluded(true);
    // DXGI_STATUS_OCCLUDED is a success code, so checking for failure alone would miss it. Neither
    // the buffer index nor the present counter moves.
    EXPECT_EQ(swap_chain->Present(0, 0), DXGI_STATUS_OCCLUDED);
    EXPECT_EQ(swap_chain->GetCurrentBackBufferIndex(), 0u);
    EXPECT_EQ(observer->counters().presents.load(), 0u);
    // Occlusion is lifted first so that the next result can only come from the destroyed window.
    dxgi_test::set_occluded(false);
    DestroyWindow(window);
    EXPECT_EQ(swap_chain->Present(0, 0), DXGI_ERROR_INVALID_CALL);
}

} // namespace
} // namespace win32::testing
