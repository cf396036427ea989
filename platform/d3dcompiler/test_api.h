#pragma once
// What tests may see and steer of the shader compiler; engine code never includes this.
// Failures of D3DReflect are armed with win32::faults::fail_next("D3DReflect", code), and
// of D3DCompile2 with fail_next("D3DCompile2", code).
#include <string>

namespace win32::d3dcompiler_test {

// The next compilation that succeeds also reports this warning text (so that warning
// paths can be tested: the front end itself warns about little).
void warn_next_compile(std::string text);

unsigned compile_calls();
unsigned reflect_calls();

} // namespace win32::d3dcompiler_test
