#pragma once
// Finding the adapter, the output and its desktop size for the Direct3D 12 device and window.
// Every result is owned by the caller.
#include "engine/core/math_vector.h"
#include "platform/dxgi/dxgi_api.h"

namespace vyre::graphics::dx12 {

win32::com_ptr<win32::IDXGIFactory4> create_factory();
win32::com_ptr<win32::IDXGIAdapter1> get_adapter(win32::IDXGIFactory1* factory);
// Makes a factory of its own; the argument is not used.
win32::com_ptr<win32::IDXGIAdapter> get_warp_adapter(win32::IDXGIFactory4* factory);
// The output of the primary monitor, else one attached to the desktop, else any; null
// without outputs. Enumeration stops at the first result that is not an output.
win32::com_ptr<win32::IDXGIOutput> select_output(win32::IDXGIAdapter* adapter);
// The output's monitor size in pixels (the name is the engine's); {1, 1} when the monitor
// information cannot be read.
math::vector<int, 2> desktop_aspect_ratio(win32::IDXGIOutput* output);

} // namespace vyre::graphics::dx12
