#pragma once
#include <string>

namespace vyre {

// The path that leads from the folder `from` to `to`, both taken as absolute against the
// working folder: shared leading elements dropped, ".." for each element left in `from`,
// then the rest of `to`, with '/' separators. Equal paths give "".
std::wstring relative_path(const std::wstring& to, const std::wstring& from);

} // namespace vyre
