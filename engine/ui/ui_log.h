#pragma once
// The host link's log lines. They go to the global logger, which drops them while no
// listener is attached.
#include <string>

namespace vyre::ui {

void log_line(const std::string& text);

} // namespace vyre::ui
