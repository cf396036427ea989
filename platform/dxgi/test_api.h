#pragma once
// What tests may steer of DXGI; engine code never includes this. CreateDXGIFactory1 fails
// when armed with win32::faults::fail_next("CreateDXGIFactory1", code).
namespace win32::dxgi_test {

// Adapters factories made from now on enumerate; 1 (the software adapter) by default.
void set_adapter_count(unsigned count);
void reset();

} // namespace win32::dxgi_test
