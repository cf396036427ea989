#pragma once
// What tests may see and steer of DXGI; engine code never includes this. CreateDXGIFactory1
// fails when armed with win32::faults::fail_next("CreateDXGIFactory1", code), the next
// Present that is not a DXGI_PRESENT_TEST with ("Present", code), an adapter's EnumOutputs
// with fail_next("IDXGIAdapter::EnumOutputs", code) and an output's GetDesc with
// fail_next("IDXGIOutput::GetDesc", code).
#include "platform/dxgi/dxgi_api.h"

namespace win32::dxgi_test {

// Adapters factories made from now on enumerate; 1 (the software adapter) by default.
void set_adapter_count(unsigned count);
// Presents report DXGI_STATUS_OCCLUDED while set.
void set_occluded(bool on);
// Swap chains made full screen are made windowed, with DXGI_STATUS_OCCLUDED.
void set_create_occluded(bool on);
// Entering full screen fails with DXGI_ERROR_NOT_CURRENTLY_AVAILABLE.
void set_fullscreen_unavailable(bool on);
// Swap chains answer QueryInterface for IDXGISwapChain1; on by default.
void set_swap_chain1(bool on);
// Presents with a sync interval wait for the output's next vertical blank; off makes the
// refresh 0, so they do not wait.
void set_vsync_pacing(bool on);
// Adapters enumerate no output while set.
void set_outputs_hidden(bool on);
// Outputs whose bit is set (bit i: output i) say they are not attached to the desktop.
void set_detached_outputs(unsigned mask);
// Every knob back to its default.
void reset();

// Presents that reached the screen (not tests, not occluded) since the chain was made.
unsigned presents(IDXGISwapChain* swap_chain);
// The frame-latency waitable object's count, -1 for a chain without one; draining takes
// every count, as if every allowed frame were queued.
LONG waitable_count(IDXGISwapChain* swap_chain);
void drain_waitable(IDXGISwapChain* swap_chain);

} // namespace win32::dxgi_test
