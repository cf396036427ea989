#include "engine/core/computer_name.h"

#include "engine/core/utf8.h"
#include "engine/core/win32_error.h"
#include "platform/system.h"

namespace vyre {

std::string computer_name() {
    // Linux host names reach 64 characters, and a name that does not fit fails the call;
    // room for the longest one and its terminator.
    constexpr win32::DWORD k_capacity = 65;
    wchar_t name[k_capacity] = {};
    win32::DWORD size = k_capacity;
    if (!win32::GetComputerNameW(name, &size)) {
        throw win32_error("GetComputerName");
    }
    return to_utf8(std::wstring_view(name, size));
}

} // namespace vyre
