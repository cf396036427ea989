#pragma once
// Wide <-> UTF-8 text for the names the layer hands to POSIX (paths, the host name).
// The engine's vyre::from_utf8 / to_utf8 are these same conversions.
// Invalid input never fails: each maximal invalid subpart becomes U+FFFD.
#include <string>
#include <string_view>

namespace win32 {

std::string narrow_text(std::wstring_view text);
std::wstring wide_text(std::string_view text);

} // namespace win32
