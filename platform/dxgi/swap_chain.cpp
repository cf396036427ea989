/*
 * Checks swap-chain requests and runs the chain itself: back buffers, presentation, frame-latency
 * counting, full-screen state and resizing. The constructor makes no buffers, so create_buffers
 * must succeed before Present or GetBuffer can work. Present hands the current buffer to the
 * backend, whose completion callback releases the semaphore, and then steps the index of a flip
 * chain. m_desc and m_fullscreen hold the state that the getters report; ResizeBuffers replaces
 * m_desc and rebuilds the buffers from it, and the recorded full-screen state decides which size
 * it keeps.
 */
#include "platform/dxgi/swap_chain.h"

#include <thread>

#include "platform/dxgi/factory.h"
#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/dxgi/knobs.h"
#include "platform/dxgi/output.h"
#include "platform/semaphores.h"
#include "platform/window_geometry.h"
#include "platform/window_objects.h"

namespace win32::dxgi {
namespace {

constexpr UINT max_buffers = 16;
constexpr UINT max_frame_latency = 16;
constexpr UINT known_flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH | DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT;

bool is_flip(DXGI_SWAP_EFFECT effect) {
    return effect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL || effect == DXGI_SWAP_EFFECT_FLIP_DISCARD;
}

// Negative extents are clamped to 0 before the cast, since they would otherwise turn into huge
// unsigned sizes.
std::pair<UINT, UINT> client_size(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {static_cast<UINT>(std::max<LONG>(client.right - client.left, 0)),
            static_cast<UINT>(std::max<LONG>(client.bottom - client.top, 0))};
}

// The first output of the adapter the device was made on.
com_ptr<IDXGIOutput> default_output(swap_chain_backend& backend) {
    // Stays null when there is no adapter or it enumerates no output, so callers must handle a
    // null result.
    com_ptr<IDXGIOutput> found;
    if (backend.adapter() != nullptr) backend.adapter()->EnumOutputs(0, found.receive());
    return found;
}

} // namespace

// Used for new descriptions and again by ResizeBuffers. The description is changed only after
// every check has passed, so a refused one comes back as it was given.
HRESULT check_swap_chain(HWND window, DXGI_SWAP_CHAIN_DESC1& desc, bool on_queue) {
    if (!IsWindow(window)) return DXGI_ERROR_INVALID_CALL;
    const bool flip = is_flip(desc.SwapEffect);
    if (on_queue && !flip) return DXGI_ERROR_INVALID_CALL;
    // Only flip chains have a frame-latency waitable object.
    if ((desc.Flags & ~known_flags) != 0 ||
        ((desc.Flags & DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT) != 0 && !flip)) {
        return DXGI_ERROR_INVALID_CALL;
    }
    // A flip chain needs a second buffer, because one can be on screen while the other is drawn.
    const UINT least = flip ? 2 : 1;
    if (desc.BufferCount < least || desc.BufferCount > max_buffers) return DXGI_ERROR_INVALID_CALL;
    // Together with the flip test this leaves three accepted effects: discard and the two flip
    // ones.
    if (desc.SwapEffect != DXGI_SWAP_EFFECT_DISCARD && !flip) return DXGI_ERROR_INVALID_CALL;
    // Only the flip model chooses how buffers are shown; bit-block transfers stretch.
    if (!flip && desc.Scaling != DXGI_SCALING_STRETCH) return DXGI_ERROR_INVALID_CALL;
    if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0 || desc.Stereo) {
        return DXGI_ERROR_INVALID_CALL;
    }
    if (desc.Format != DXGI_FORMAT_R8G8B8A8_UNORM) return DXGI_ERROR_INVALID_CALL;
    const auto [width, height] = client_size(window);
    // Each dimension is filled on its own: 800x0 over a 1024x768 client area becomes 800x768. An
    // empty client area gives 1, so no zero-sized buffer is requested.
    if (desc.Width == 0) desc.Width = std::max(width, 1u);
    if (desc.Height == 0) desc.Height = std::max(height, 1u);
    return S_OK;
}

// Callers must go by the result, not by whether backend is set: it is already filled when the
// factory check refuses the device.
HRESULT backend_for(IUnknown* device, const IDXGIFactory* factory, com_ptr<swap_chain_backend>& backend) {
    if (device == nullptr) return DXGI_ERROR_INVALID_CALL;
    backend = com_ptr<IUnknown>(device).as<swap_chain_backend>();
    if (!backend) return DXGI_ERROR_INVALID_CALL;
    // A queue returns before the adapter is looked at, which is what lets it present through any
    // factory.
    if (backend->presents_on_queue()) return S_OK;
    const adapter* owner = as_adapter(backend->adapter());
    // A device presents only through the factory its adapter came from.
    if (owner == nullptr || owner->parent() != factory) return DXGI_ERROR_INVALID_CALL;
    return S_OK;
}

swap_chain::swap_chain(com_ptr<IDXGIFactory> parent, com_ptr<IUnknown> device,
                       com_ptr<swap_chain_backend> backend, HWND window,
                       const DXGI_SWAP_CHAIN_DESC1& desc, const DXGI_SWAP_CHAIN_FULLSCREEN_DESC& fullscreen)
    : m_parent(std::move(parent)),
      m_device(std::move(device)),
      m_backend(std::move(backend)),
      m_window(window),
      m_desc(desc),
      m_fullscreen(fullscreen) {
    // m_latency already holds its default of 1 here, so a new waitable chain starts with one free
    // frame.
    if (waitable()) make_waitable(m_latency);
}

bool swap_chain::is_flip() const { return dxgi::is_flip(m_desc.SwapEffect); }

bool swap_chain::waitable() const { return (m_desc.Flags & DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT) != 0; }

void swap_chain::make_waitable(UINT latency) {
    const auto count = static_cast<LONG>(latency);
    // The initial count is also the maximum. A present whose caller never waited therefore cannot
    // raise the count above the latency: the extra release fails and changes nothing.
    m_waitable = CreateSemaphoreExW(nullptr, count, count, nullptr, 0, SEMAPHORE_ALL_ACCESS);
    m_latency = latency;
}

// A discard chain may be described with several buffers, but only buffer 0 can be reached through
// GetBuffer.
UINT swap_chain::exposed_buffers() const { return is_flip() ? m_desc.BufferCount : 1; }

// Works from m_desc, so a new description must be stored first. The result is all or nothing: old
// references are dropped at the start, and a failure part-way leaves the list empty, which makes
// Present and GetBuffer refuse.
HRESULT swap_chain::create_buffers() {
    m_buffers.clear();
    for (UINT i = 0; i < exposed_buffers(); ++i) {
        com_ptr<IUnknown> buffer;
        if (const HRESULT result = m_backend->create_back_buffer(m_desc, buffer.receive()); FAILED(result)) {
            m_buffers.clear();
            return result;
        }
        m_buffers.push_back(std::move(buffer));
    }
    m_current = 0;
    return S_OK;
}

HRESULT swap_chain::QueryInterface(REFIID riid, void** object) {
    // A discard chain must not offer the later interfaces, since callers take their presence as a
    // sign of the flip model. The swap_chain1 knob hides only IDXGISwapChain1.
    const bool flip_only = riid == IDXGISwapChain2::iid || riid == IDXGISwapChain3::iid;
    if ((riid == IDXGISwapChain1::iid && !knobs().swap_chain1) || (flip_only && !is_flip())) {
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }
    return com_object::QueryInterface(riid, object);
}

HRESULT swap_chain::GetParent(REFIID riid, void** parent) { return m_parent->QueryInterface(riid, parent); }

HRESULT swap_chain::GetDevice(REFIID riid, void** device) { return m_device->QueryInterface(riid, device); }

// Read afresh for each present, so a window that is restored or shown again stops being occluded
// without any reset.
bool swap_chain::occluded() const {
    return knobs().occluded || IsIconic(m_window) || !IsWindowVisible(m_window);
}

void swap_chain::wait_for_vertical_blank() {
    if (!knobs().vsync_pacing) return;
    UINT refresh = 60;
    // The downcast relies on the adapter handing out this layer's own output class. Without an
    // output the rate stays at 60.
    if (const auto output = default_output(*m_backend)) refresh = static_cast<dxgi::output*>(output.get())->refresh_rate();
    const auto period = std::chrono::nanoseconds(1'000'000'000 / refresh);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Sleeps to the next multiple of the period on the steady clock. At 60 Hz the period is
    // 16,666,666 ns; when 10,000,000 ns of it have passed, 6,666,666 remain. Exactly on a
    // multiple, it sleeps a whole period.
    std::this_thread::sleep_for(period - now % period);
}

HRESULT swap_chain::Present(UINT sync_interval, UINT flags) {
    if (!IsWindow(m_window) || m_buffers.empty()) return DXGI_ERROR_INVALID_CALL;
    const bool hidden = occluded();
    if ((flags & DXGI_PRESENT_TEST) != 0) return hidden ? DXGI_STATUS_OCCLUDED : S_OK;
    // A removed device, a hung driver: whatever a real runtime reports. Armed for the next
    // real presentation; an occlusion test before it, which a removed device would fail
    // just the same, must not use the failure up.
    if (faults::take("Present")) return static_cast<HRESULT>(GetLastError());
    // DXGI_STATUS_OCCLUDED is a success code, so FAILED does not catch it. The present count,
    // buffer index and semaphore stay untouched.
    if (hidden) return DXGI_STATUS_OCCLUDED;
    // An interval of 2 waits for two blanks in a row; 0 does not wait.
    for (UINT i = 0; i < sync_interval; ++i) wait_for_vertical_blank();
    ++m_presents;
    // The completion holds the semaphore only, never the chain: it may run on a queue's
    // thread after the chain is gone.
    m_backend->queue_present(m_buffers[m_current].get(), [waitable = m_waitable] {
        if (waitable) ReleaseSemaphore(waitable, 1, nullptr);
    });
    // Must follow queue_present, which needs the index of the buffer just drawn. With 3 buffers
    // the index runs 0, 1, 2, 0; a discard chain stays at 0.
    if (is_flip()) m_current = (m_current + 1) % m_desc.BufferCount;
    return S_OK;
}

// The parameters are required but their contents are not read, so the whole buffer is presented.
HRESULT swap_chain::Present1(UINT sync_interval, UINT flags, const DXGI_PRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr) return E_INVALIDARG;
    return Present(sync_interval, flags);
}

HRESULT swap_chain::SetMaximumFrameLatency(UINT latency) {
    if (!waitable() || latency == 0 || latency > max_frame_latency) return DXGI_ERROR_INVALID_CALL;
    // Makes a fresh semaphore with all its counts free, whatever the old one had left.
    make_waitable(latency);
    return S_OK;
}

HRESULT swap_chain::GetMaximumFrameLatency(UINT* latency) {
    if (latency == nullptr) return E_INVALIDARG;
    if (!waitable()) return DXGI_ERROR_INVALID_CALL;
    *latency = m_latency;
    return S_OK;
}

HANDLE swap_chain::GetFrameLatencyWaitableObject() { return waitable() ? m_waitable : HANDLE{}; }

// A semaphore's count cannot be read directly, so this takes counts without blocking until none is
// left, then gives them all back. During that moment another waiter can find the semaphore empty.
LONG swap_chain::waitable_count() const {
    if (!m_waitable) return -1;
    LONG taken = 0;
    while (WaitForSingleObjectEx(m_waitable, 0, FALSE) == WAIT_OBJECT_0) ++taken;
    if (taken > 0) ReleaseSemaphore(m_waitable, taken, nullptr);
    return taken;
}

void swap_chain::drain_waitable() {
    while (m_waitable && WaitForSingleObjectEx(m_waitable, 0, FALSE) == WAIT_OBJECT_0) {
    }
}

HRESULT swap_chain::GetBuffer(UINT index, REFIID riid, void** surface) {
    if (surface == nullptr) return E_INVALIDARG;
    *surface = nullptr;
    // After a failed create_buffers the list is empty, so each index is refused here.
    if (index >= m_buffers.size()) return DXGI_ERROR_INVALID_CALL;
    return m_buffers[index]->QueryInterface(riid, surface);
}

HRESULT swap_chain::SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) {
    if (fullscreen) {
        // Checked before anything is stored, so a refused switch leaves the earlier state and
        // target in place.
        if (knobs().fullscreen_unavailable) return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
        m_target = target != nullptr ? com_ptr<IDXGIOutput>(target) : default_output(*m_backend);
    } else {
        m_target.reset();
    }
    m_fullscreen.Windowed = fullscreen ? FALSE : TRUE;
    return S_OK;
}

HRESULT swap_chain::GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) {
    if (fullscreen != nullptr) *fullscreen = m_fullscreen.Windowed ? FALSE : TRUE;
    if (target != nullptr) {
        *target = m_target.get();
        if (m_target) m_target->AddRef();
    }
    return S_OK;
}

HRESULT swap_chain::GetDesc(DXGI_SWAP_CHAIN_DESC* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    // Rebuilds the older structure from both stored descriptions: size and format from m_desc,
    // refresh rate, scanline order and scaling from m_fullscreen.
    desc->BufferDesc = {m_desc.Width, m_desc.Height, m_fullscreen.RefreshRate, m_desc.Format,
                        m_fullscreen.ScanlineOrdering, m_fullscreen.Scaling};
    desc->SampleDesc = m_desc.SampleDesc;
    desc->BufferUsage = m_desc.BufferUsage;
    desc->BufferCount = m_desc.BufferCount;
    desc->OutputWindow = m_window;
    desc->Windowed = m_fullscreen.Windowed;
    desc->SwapEffect = m_desc.SwapEffect;
    desc->Flags = m_desc.Flags;
    return S_OK;
}

HRESULT swap_chain::GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = m_desc;
    return S_OK;
}

HRESULT swap_chain::GetFullscreenDesc(DXGI_SWAP_CHAIN_FULLSCREEN_DESC* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = m_fullscreen;
    return S_OK;
}

HRESULT swap_chain::GetHwnd(HWND* window) {
    if (window == nullptr) return E_INVALIDARG;
    *window = m_window;
    return S_OK;
}

// Whether anyone but the chain holds a back buffer (views count: they hold their texture).
bool swap_chain::buffers_in_use() const {
    for (const auto& buffer : m_buffers) {
        // Release returns the count that remains, so this pair reads it without changing it. The
        // chain's own reference gives 1; a caller's texture pointer makes it 2.
        buffer->AddRef();
        if (buffer->Release() > 1) return true;
    }
    return false;
}

HRESULT swap_chain::ResizeBuffers(UINT buffer_count, UINT width, UINT height, DXGI_FORMAT format,
                                  UINT flags) {
    // Comes first because create_buffers drops the chain's references: an outside holder would
    // keep an old buffer alive beside the new ones.
    if (buffers_in_use()) return DXGI_ERROR_INVALID_CALL;
    DXGI_SWAP_CHAIN_DESC1 resized = m_desc;
    if (buffer_count != 0) resized.BufferCount = buffer_count;
    if (format != DXGI_FORMAT_UNKNOWN) resized.Format = format;
    resized.Flags = flags;
    // In full screen the buffers keep the mode's size; windowed they follow the window.
    const bool keep = !m_fullscreen.Windowed;
    // A 0 left here is replaced by the client size in check_swap_chain. With width 0, an 800-wide
    // chain over a 1024-wide client area becomes 1024 when windowed and stays 800 in full screen.
    resized.Width = width != 0 ? width : keep ? m_desc.Width : 0;
    resized.Height = height != 0 ? height : keep ? m_desc.Height : 0;
    // The queue rule need not be passed again, because a resize cannot change the swap effect.
    if (const HRESULT result = check_swap_chain(m_window, resized); FAILED(result)) return result;
    const DXGI_SWAP_CHAIN_DESC1 previous = m_desc;
    m_desc = resized;
    if (const HRESULT result = create_buffers(); FAILED(result)) {
        // Puts the old description back before rebuilding, so the getters and the buffers agree
        // again. The caller gets the first error, and the contents of the old buffers are lost.
        m_desc = previous;
        create_buffers();
        return result;
    }
    return S_OK;
}

} // namespace win32::dxgi
