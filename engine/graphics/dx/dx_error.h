#pragma once
// The Direct3D 11 back-end's errors and the check that raises them. Every failing native
// call throws function_error with the call's result, the call's text and the source
// location; an engine value without a native counterpart throws dx_error with the
// expression "None".
#include <string>

#include "engine/graphics/graphics_error.h"
#include "platform/types.h"

namespace vyre::graphics::dx {

class dx_error : public graphics_exception {};

class function_error : public dx_error {
public:
    explicit function_error(win32::HRESULT result) : m_result(result) {}
    win32::HRESULT result() const { return m_result; }

private:
    win32::HRESULT m_result;
};

// "%1% failed [%2%]:\n%3%": the call text, the result and the compiler's own text.
class compilation_error : public dx_error {
public:
    compilation_error(win32::HRESULT result, const std::string& call, const std::string& text);
    win32::HRESULT result() const { return m_result; }

private:
    win32::HRESULT m_result;
};

// "DX11 call failed [%1%]." with the result in signed decimal, as an HRESULT prints.
std::string call_failed_text(win32::HRESULT result);

// `call` (may be null) becomes a string context before the result's text.
[[noreturn]] void throw_function_error(win32::HRESULT result, const char* file, int line,
                                       const char* function, const char* expression,
                                       const char* call = nullptr);
[[noreturn]] void throw_dx_error(const std::string& text, const char* file, int line,
                                 const char* function, const char* expression = "None");

} // namespace vyre::graphics::dx

// Evaluates the call once and throws function_error when it failed. Success codes above 0
// (DXGI_STATUS_OCCLUDED among them) pass. Errors name the source file without its folders.
#define VYRE_DX_CHECK(call) VYRE_DX_CHECK_AS(call, #call)

// The same, naming the call by `text`.
#define VYRE_DX_CHECK_AS(call, text)                                                          \
    do {                                                                                      \
        const ::win32::HRESULT vyre_dx_result = (call);                                       \
        if (vyre_dx_result < 0) {                                                             \
            ::vyre::graphics::dx::throw_function_error(vyre_dx_result, __FILE_NAME__,         \
                                                       __LINE__, __PRETTY_FUNCTION__, text);  \
        }                                                                                     \
    } while (false)

// Throws dx_error with `text` and the expression "None".
#define VYRE_DX_FAIL(text)                                                                    \
    ::vyre::graphics::dx::throw_dx_error(text, __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__)
