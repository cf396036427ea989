#pragma once
#include <string>

namespace vyre {

// A text file that nodes and tokens point back into; shared by everything read from it.
struct source_file {
    std::wstring path;
};

} // namespace vyre
