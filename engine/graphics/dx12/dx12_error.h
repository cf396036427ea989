#pragma once
// The Direct3D 12 back-end's errors and the check that raises them. Every native call is
// checked once: only S_OK passes (success codes such as DXGI_STATUS_OCCLUDED fail too), and
// the failure carries its own result, the call's quoted text and the location. Locations
// name the file the way the back-end's messages always have, without folder or extension:
// each source file defines `error_file` for the checks it makes.
#include <string>

#include "engine/graphics/graphics_error.h"
#include "platform/types.h"

namespace vyre::graphics::dx12 {

// "Invalid resource usage", "Shader are not allowed to be compiled at this point! ", ...
class dx12_error : public graphics_exception {};

class dx12_function_error : public graphics_exception {
public:
    explicit dx12_function_error(win32::HRESULT result) : m_result(result) {}
    win32::HRESULT result() const { return m_result; }

private:
    win32::HRESULT m_result;
};

// "%1% failed [%2%]:\n%3%": the call text, the result and the compiler's messages.
class dx12_compilation_error : public graphics_exception {
public:
    dx12_compilation_error(win32::HRESULT result, const char* call, const char* messages);
    win32::HRESULT result() const { return m_result; }

private:
    win32::HRESULT m_result;
};

// "DX12 call failed [%1%]." with the result in signed decimal.
std::string call_failed_text(win32::HRESULT result);

[[noreturn]] void throw_function_error(win32::HRESULT result, const char* file, int line,
                                       const char* function, const char* expression);
[[noreturn]] void throw_dx12_error(const std::string& text, const char* file, int line,
                                   const char* function, const char* expression = "None");

} // namespace vyre::graphics::dx12

// Evaluates `call` once; anything but S_OK throws dx12_function_error with that result and
// `expression`, the call's quoted text.
#define VYRE_DX12_CHECK(call, expression)                                                     \
    do {                                                                                      \
        const ::win32::HRESULT vyre_dx12_result = (call);                                     \
        if (vyre_dx12_result != 0) {                                                          \
            ::vyre::graphics::dx12::throw_function_error(vyre_dx12_result, error_file,        \
                                                         __LINE__, __PRETTY_FUNCTION__,       \
                                                         expression);                         \
        }                                                                                     \
    } while (false)

// Throws dx12_error with `text` and the expression "None".
#define VYRE_DX12_FAIL(text)                                                                  \
    ::vyre::graphics::dx12::throw_dx12_error(text, error_file, __LINE__, __PRETTY_FUNCTION__)
