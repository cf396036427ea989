#pragma once
// The window was closed (or the run otherwise lost its window) during a load. Its text
// reaches the host as the reason of the failed state.
#include <string>

#include "engine/core/exceptions.h"

namespace vyre::ui::events {

class focus_lost : public exceptions::any_error {
public:
    explicit focus_lost(const std::string& message = "Window was closed") : any_error(message) {}
};

} // namespace vyre::ui::events
