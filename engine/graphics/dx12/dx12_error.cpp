#include "engine/graphics/dx12/dx12_error.h"

#include "engine/core/format.h"

namespace vyre::graphics::dx12 {

dx12_compilation_error::dx12_compilation_error(win32::HRESULT result, const char* call, const char* messages)
    : m_result(result) {
    set_message(format_message("%1% failed [%2%]:\n%3%", call, static_cast<int>(result), messages).c_str());
}

std::string call_failed_text(win32::HRESULT result) {
    return format_message("DX12 call failed [%1%].", static_cast<int>(result));
}

void throw_function_error(win32::HRESULT result, const char* file, int line, const char* function,
                          const char* expression) {
    dx12_function_error error(result);
    error.add_text_context(call_failed_text(result));
    error.add_location_context(file, line, function, expression);
    throw error;
}

void throw_dx12_error(const std::string& text, const char* file, int line, const char* function,
                      const char* expression) {
    dx12_error error;
    error.add_text_context(text);
    error.add_location_context(file, line, function, expression);
    throw error;
}

} // namespace vyre::graphics::dx12
