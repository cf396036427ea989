#pragma once
// DXGI: the factory, its adapters and their outputs (one per monitor of the window layer's
// monitor table), and swap chains over a window. The one adapter is a software adapter;
// swap chains create their back buffers through the device they were made for
// (swap_chain_backend.h).
#include "platform/com.h"
#include "platform/dxgi/dxgi_format.h"
#include "platform/handles.h"
#include "platform/types.h"
#include "platform/window_messages.h"

namespace win32 {

inline constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
inline constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
inline constexpr HRESULT DXGI_ERROR_MORE_DATA = static_cast<HRESULT>(0x887A0003u);
inline constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
inline constexpr HRESULT DXGI_ERROR_NOT_CURRENTLY_AVAILABLE = static_cast<HRESULT>(0x887A0022u);
// A success code: SUCCEEDED() is true for it.
inline constexpr HRESULT DXGI_STATUS_OCCLUDED = static_cast<HRESULT>(0x087A0001u);

using DXGI_USAGE = UINT;
inline constexpr DXGI_USAGE DXGI_USAGE_SHADER_INPUT = 0x10;
inline constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
inline constexpr DXGI_USAGE DXGI_USAGE_BACK_BUFFER = 0x40;

using DXGI_SWAP_EFFECT = UINT;
inline constexpr DXGI_SWAP_EFFECT DXGI_SWAP_EFFECT_DISCARD = 0;
inline constexpr DXGI_SWAP_EFFECT DXGI_SWAP_EFFECT_SEQUENTIAL = 1;
inline constexpr DXGI_SWAP_EFFECT DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL = 3;
inline constexpr DXGI_SWAP_EFFECT DXGI_SWAP_EFFECT_FLIP_DISCARD = 4;

inline constexpr UINT DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH = 2;
inline constexpr UINT DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT = 0x40;
inline constexpr UINT DXGI_PRESENT_TEST = 1;

using DXGI_MODE_SCANLINE_ORDER = UINT;
inline constexpr DXGI_MODE_SCANLINE_ORDER DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0;
inline constexpr DXGI_MODE_SCANLINE_ORDER DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE = 1;

using DXGI_MODE_SCALING = UINT;
inline constexpr DXGI_MODE_SCALING DXGI_MODE_SCALING_UNSPECIFIED = 0;
inline constexpr DXGI_MODE_SCALING DXGI_MODE_SCALING_CENTERED = 1;
inline constexpr DXGI_MODE_SCALING DXGI_MODE_SCALING_STRETCHED = 2;

// The scaling of flip-model and DESC1 swap chains: a different enumeration.
using DXGI_SCALING = UINT;
inline constexpr DXGI_SCALING DXGI_SCALING_STRETCH = 0;
inline constexpr DXGI_SCALING DXGI_SCALING_NONE = 1;

using DXGI_ALPHA_MODE = UINT;
inline constexpr DXGI_ALPHA_MODE DXGI_ALPHA_MODE_UNSPECIFIED = 0;

using DXGI_MODE_ROTATION = UINT;
inline constexpr DXGI_MODE_ROTATION DXGI_MODE_ROTATION_IDENTITY = 1;

struct DXGI_RATIONAL {
    UINT Numerator;
    UINT Denominator;
};

struct DXGI_MODE_DESC {
    UINT Width;
    UINT Height;
    DXGI_RATIONAL RefreshRate;
    DXGI_FORMAT Format;
    DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
    DXGI_MODE_SCALING Scaling;
};

struct DXGI_SWAP_CHAIN_DESC {
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    HWND OutputWindow;
    BOOL Windowed;
    DXGI_SWAP_EFFECT SwapEffect;
    UINT Flags;
};

struct DXGI_SWAP_CHAIN_DESC1 {
    UINT Width;
    UINT Height;
    DXGI_FORMAT Format;
    BOOL Stereo;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    DXGI_SCALING Scaling;
    DXGI_SWAP_EFFECT SwapEffect;
    DXGI_ALPHA_MODE AlphaMode;
    UINT Flags;
};

struct DXGI_SWAP_CHAIN_FULLSCREEN_DESC {
    DXGI_RATIONAL RefreshRate;
    DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
    DXGI_MODE_SCALING Scaling;
    BOOL Windowed;
};

struct DXGI_PRESENT_PARAMETERS {
    UINT DirtyRectsCount;
    RECT* pDirtyRects;
    RECT* pScrollRect;
    void* pScrollOffset;
};

struct DXGI_OUTPUT_DESC {
    WCHAR DeviceName[32];
    RECT DesktopCoordinates;
    BOOL AttachedToDesktop;
    DXGI_MODE_ROTATION Rotation;
    HMONITOR Monitor;
};

struct LUID {
    DWORD LowPart;
    LONG HighPart;
};

struct DXGI_ADAPTER_DESC {
    WCHAR Description[128];
    UINT VendorId;
    UINT DeviceId;
    UINT SubSysId;
    UINT Revision;
    SIZE_T DedicatedVideoMemory;
    SIZE_T DedicatedSystemMemory;
    SIZE_T SharedSystemMemory;
    LUID AdapterLuid;
};

inline constexpr UINT DXGI_ADAPTER_FLAG_SOFTWARE = 2;

struct DXGI_ADAPTER_DESC1 {
    WCHAR Description[128];
    UINT VendorId;
    UINT DeviceId;
    UINT SubSysId;
    UINT Revision;
    SIZE_T DedicatedVideoMemory;
    SIZE_T DedicatedSystemMemory;
    SIZE_T SharedSystemMemory;
    LUID AdapterLuid;
    UINT Flags;
};

struct IDXGIObject : IUnknown {
    WIN32_COM_INTERFACE(IDXGIObject, IUnknown)
    virtual HRESULT GetParent(REFIID riid, void** parent) = 0;
};

struct IDXGIDeviceSubObject : IDXGIObject {
    WIN32_COM_INTERFACE(IDXGIDeviceSubObject, IDXGIObject)
    virtual HRESULT GetDevice(REFIID riid, void** device) = 0;
};

struct IDXGIOutput : IDXGIObject {
    WIN32_COM_INTERFACE(IDXGIOutput, IDXGIObject)
    virtual HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) = 0;
    // With `modes` null, *count receives the number of modes; otherwise up to *count modes
    // are written and DXGI_ERROR_MORE_DATA tells that there were more.
    virtual HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* count,
                                       DXGI_MODE_DESC* modes) = 0;
};

struct IDXGIAdapter : IDXGIObject {
    WIN32_COM_INTERFACE(IDXGIAdapter, IDXGIObject)
    virtual HRESULT EnumOutputs(UINT index, IDXGIOutput** output) = 0;
    virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

struct IDXGIAdapter1 : IDXGIAdapter {
    WIN32_COM_INTERFACE(IDXGIAdapter1, IDXGIAdapter)
    virtual HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc) = 0;
};

struct IDXGISwapChain : IDXGIDeviceSubObject {
    WIN32_COM_INTERFACE(IDXGISwapChain, IDXGIDeviceSubObject)
    virtual HRESULT Present(UINT sync_interval, UINT flags) = 0;
    virtual HRESULT GetBuffer(UINT index, REFIID riid, void** surface) = 0;
    virtual HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) = 0;
    virtual HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
    virtual HRESULT ResizeBuffers(UINT buffer_count, UINT width, UINT height,
                                  DXGI_FORMAT format, UINT flags) = 0;
};

struct IDXGISwapChain1 : IDXGISwapChain {
    WIN32_COM_INTERFACE(IDXGISwapChain1, IDXGISwapChain)
    virtual HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) = 0;
    virtual HRESULT GetFullscreenDesc(DXGI_SWAP_CHAIN_FULLSCREEN_DESC* desc) = 0;
    virtual HRESULT GetHwnd(HWND* window) = 0;
    virtual HRESULT Present1(UINT sync_interval, UINT flags,
                             const DXGI_PRESENT_PARAMETERS* parameters) = 0;
};

// Flip-model chains only: chains on a Direct3D 12 queue.
struct IDXGISwapChain2 : IDXGISwapChain1 {
    WIN32_COM_INTERFACE(IDXGISwapChain2, IDXGISwapChain1)
    // Both need FRAME_LATENCY_WAITABLE_OBJECT: DXGI_ERROR_INVALID_CALL and a null handle
    // otherwise. The handle is a semaphore holding the latency's count: a wait takes one,
    // each present's completion gives one back.
    virtual HRESULT SetMaximumFrameLatency(UINT latency) = 0;
    virtual HRESULT GetMaximumFrameLatency(UINT* latency) = 0;
    virtual HANDLE GetFrameLatencyWaitableObject() = 0;
};

struct IDXGISwapChain3 : IDXGISwapChain2 {
    WIN32_COM_INTERFACE(IDXGISwapChain3, IDXGISwapChain2)
    // Advances at every Present that is not a test, (i + 1) mod the buffer count.
    virtual UINT GetCurrentBackBufferIndex() = 0;
};

struct IDXGIFactory : IDXGIObject {
    WIN32_COM_INTERFACE(IDXGIFactory, IDXGIObject)
    virtual HRESULT EnumAdapters(UINT index, IDXGIAdapter** adapter) = 0;
    virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc,
                                    IDXGISwapChain** swap_chain) = 0;
};

struct IDXGIFactory1 : IDXGIFactory {
    WIN32_COM_INTERFACE(IDXGIFactory1, IDXGIFactory)
    virtual HRESULT EnumAdapters1(UINT index, IDXGIAdapter1** adapter) = 0;
};

struct IDXGIFactory2 : IDXGIFactory1 {
    WIN32_COM_INTERFACE(IDXGIFactory2, IDXGIFactory1)
    virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window,
                                           const DXGI_SWAP_CHAIN_DESC1* desc,
                                           const DXGI_SWAP_CHAIN_FULLSCREEN_DESC* fullscreen,
                                           IDXGIOutput* restrict_to_output,
                                           IDXGISwapChain1** swap_chain) = 0;
};

struct IDXGIFactory3 : IDXGIFactory2 {
    WIN32_COM_INTERFACE(IDXGIFactory3, IDXGIFactory2)
    virtual UINT GetCreationFlags() = 0;
};

struct IDXGIFactory4 : IDXGIFactory3 {
    WIN32_COM_INTERFACE(IDXGIFactory4, IDXGIFactory3)
    virtual HRESULT EnumAdapterByLuid(LUID luid, REFIID riid, void** adapter) = 0;
    // The WARP adapter: a software adapter of its own, not one of the enumerated ones.
    virtual HRESULT EnumWarpAdapter(REFIID riid, void** adapter) = 0;
};

inline constexpr const IID& IID_IDXGIFactory1 = IDXGIFactory1::iid;

// riid: any of the factory interfaces. S_OK with the software adapter unless a test asked
// for none (dxgi_test::set_adapter_count).
HRESULT CreateDXGIFactory1(REFIID riid, void** factory);
HRESULT CreateDXGIFactory2(UINT flags, REFIID riid, void** factory);

} // namespace win32
