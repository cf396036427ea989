#pragma once
// Whether rendering runs on several threads; registered in the globals.

namespace vyre::graphics {

struct threading_config {
    // Literally "not one thread": callers pass counts of at least 1.
    explicit threading_config(int thread_count) : multithreaded(thread_count != 1) {}

    bool multithreaded;
};

} // namespace vyre::graphics
