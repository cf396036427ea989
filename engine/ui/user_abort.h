#pragma once
// The user pressed the abort key (Escape) during a load. Its text reaches the host as the
// reason of the cancelled state.
#include <string>

#include "engine/core/exceptions.h"

namespace vyre::ui::events {

class user_abort : public exceptions::any_error {
public:
    explicit user_abort(const std::string& message = "User abort") : any_error(message) {}
};

} // namespace vyre::ui::events
