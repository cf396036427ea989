#pragma once
#include <string>

namespace vyre {

// The computer's name as UTF-8 (the title of the HTML log). Throws win32_error
// "GetComputerName".
std::string computer_name();

} // namespace vyre
