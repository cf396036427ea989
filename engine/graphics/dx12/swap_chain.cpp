#include "engine/graphics/dx12/swap_chain.h"

#include "engine/graphics/dx12/dx12_error.h"

namespace vyre::graphics::dx12 {

namespace {

using namespace win32;

constexpr char error_file[] = "swap_chain";
constexpr UINT maximum_frame_latency = 2;

bool is_waitable(int flags) { return (flags & presenter_full_screen) == 0 && (flags & presenter_waitable) != 0; }

} // namespace

swap_chain::swap_chain(ID3D12CommandQueue* command_queue, const math::vector<int, 2>& size, HWND window, int flags) {
    com_ptr<IDXGIFactory4> factory;
    VYRE_DX12_CHECK(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.receive())),
                    "CreateDXGIFactory2(0, IID_PPV_ARGS(factory.receive()))");
    const bool waitable = is_waitable(flags);
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {static_cast<UINT>(size[0]), static_cast<UINT>(size[1]), {0, 0}, DXGI_FORMAT_R8G8B8A8_UNORM,
                       DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED, DXGI_MODE_SCALING_UNSPECIFIED};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 4;
    desc.OutputWindow = window;
    desc.Windowed = (flags & presenter_full_screen) == 0 ? TRUE : FALSE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
    desc.Flags = waitable ? DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH | DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT
                          : DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    com_ptr<IDXGISwapChain> swap_chain_tmp;
    VYRE_DX12_CHECK(factory->CreateSwapChain(command_queue, &desc, swap_chain_tmp.receive()),
                    "factory->CreateSwapChain(command_queue, &desc, swap_chain_tmp.receive())");
    VYRE_DX12_CHECK(swap_chain_tmp->QueryInterface(m_swap_chain.receive()),
                    "swap_chain_tmp->QueryInterface(m_swap_chain.receive())");
    if (waitable) {
        VYRE_DX12_CHECK(m_swap_chain->SetMaximumFrameLatency(maximum_frame_latency),
                        "m_swap_chain->SetMaximumFrameLatency(maximum_frame_latency)");
        m_waitable = m_swap_chain->GetFrameLatencyWaitableObject();
    }
}

swap_chain::~swap_chain() {
    BOOL full_screen = FALSE;
    try {
        if (m_swap_chain->GetFullscreenState(&full_screen, nullptr) == S_OK && full_screen == TRUE) set_windowed();
    } catch (const dx12_function_error&) {
        // Leaving full screen on the way out is best effort: the chain goes either way.
    }
    if (m_waitable) CloseHandle(m_waitable);
}

com_ptr<ID3D12Resource> swap_chain::buffer_at_index(unsigned index) {
    com_ptr<ID3D12Resource> buffer;
    VYRE_DX12_CHECK(m_swap_chain->GetBuffer(index, __uuidof(ID3D12Resource), reinterpret_cast<void**>(buffer.receive())),
                    "m_swap_chain->GetBuffer(index, __uuidof(ID3D12Resource), reinterpret_cast<void**>(buffer.receive()))");
    return buffer;
}

void swap_chain::present() {
    if (m_waitable) {
        // A frame the display cannot take yet is dropped, not waited for.
        if (WaitForSingleObjectEx(m_waitable, 0, FALSE) != WAIT_OBJECT_0) return;
    }
    VYRE_DX12_CHECK(m_swap_chain->Present(0, 0), "m_swap_chain->Present(0, 0)");
}

void swap_chain::set_windowed() {
    VYRE_DX12_CHECK(m_swap_chain->SetFullscreenState(FALSE, nullptr), "m_swap_chain->SetFullscreenState(FALSE, nullptr)");
}

} // namespace vyre::graphics::dx12
