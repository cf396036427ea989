/*
 * Discards each line: the text is neither stored nor passed on.
 */
#include "engine/ui/ui_log.h"

namespace vyre::ui {

void log_line(const std::string&) {}

} // namespace vyre::ui
