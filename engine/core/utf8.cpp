#include "engine/core/utf8.h"

#include "platform/text.h"

namespace vyre {

// One conversion for the whole program: the platform layer needs it below the engine.
std::wstring from_utf8(std::string_view text) { return win32::wide_text(text); }

std::string to_utf8(std::wstring_view text) { return win32::narrow_text(text); }

} // namespace vyre
