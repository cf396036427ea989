#pragma once
#include "engine/core/log_entry.h"

namespace vyre::logging {

// Receives every entry of the logger it is attached to, under the logger's mutex.
// An exception leaves the log call that caused it. A listener must not log from write.
class log_listener {
public:
    virtual ~log_listener() = default;
    virtual void write(const log_entry& entry) = 0;
};

} // namespace vyre::logging
