#pragma once
// UTF-8 <-> wide text. wchar_t holds one code point here. Invalid input never throws: each
// maximal invalid subpart becomes U+FFFD, as Unicode recommends.
#include <string>
#include <string_view>

namespace vyre {

std::wstring from_utf8(std::string_view text);
std::string to_utf8(std::wstring_view text);

} // namespace vyre
