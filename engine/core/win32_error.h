#pragma once
// A failed platform call, quoting the call and the system's text for its error code.
#include <string>

#include "engine/core/exceptions.h"
#include "platform/types.h"

namespace vyre {

// The system's text for an error code, trailing line break included, or
// "Failed to retrieve error information" when there is none.
std::string system_message(win32::DWORD code);

class win32_error : public exceptions::contextual_exception {
public:
    // "<call> failed: <text of GetLastError()>"
    explicit win32_error(const char* call);
    // "<call> failed: <text of code>"
    win32_error(win32::DWORD code, const char* call);
    // "<call>: <detail> <text of GetLastError()>"
    win32_error(const char* call, const std::string& detail);
};

} // namespace vyre
