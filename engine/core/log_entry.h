#pragma once
#include <ctime>
#include <string>

#include "engine/core/log_category.h"

namespace vyre::logging {

// Local date and time with microseconds.
struct local_time {
    std::tm calendar{};
    int microsecond = 0;
};

struct log_entry {
    std::string message;
    unsigned indentation = 0;
    const logging::category* category = nullptr;
    local_time time;
};

} // namespace vyre::logging
