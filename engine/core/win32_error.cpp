/*
 * Builds exception messages from system error codes: the constructors join the caller's text with
 * what system_message looks up, and those without a code parameter read GetLastError themselves.
 */
#include "engine/core/win32_error.h"

#include "platform/errors.h"

namespace vyre {

std::string system_message(win32::DWORD code) {
    char* buffer = nullptr;
    // ALLOCATE_BUFFER makes the call allocate the text, which LocalFree must give back;
    // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are passed.
    const auto flags = win32::FORMAT_MESSAGE_FROM_SYSTEM | win32::FORMAT_MESSAGE_IGNORE_INSERTS |
                       win32::FORMAT_MESSAGE_ALLOCATE_BUFFER;
    const win32::DWORD length = win32::FormatMessageA(flags, nullptr, code, 0, &buffer, 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return "Failed to retrieve error information";
    }
    std::string text(buffer, length);
    win32::LocalFree(buffer);
    return text;
}

win32_error::win32_error(const char* call) : win32_error(win32::GetLastError(), call) {}

win32_error::win32_error(win32::DWORD code, const char* call) {
    set_message((std::string(call) + " failed: " + system_message(code)).c_str());
}

win32_error::win32_error(const char* call, const std::string& detail) {
    // Read before the message is put together, since that work could change the last error.
    const auto code = win32::GetLastError();
    set_message((std::string(call) + ": " + detail + " " + system_message(code)).c_str());
}

} // namespace vyre
