#pragma once

namespace vyre::logging {

// A log entry's category is a pointer: null for a plain entry, else the address of one of
// the objects below. Only the addresses matter.
struct category {
    char unused = 0;
};

extern const category warning;
extern const category error;

} // namespace vyre::logging
