#pragma once
// A unit of work for the task sink.
#include <cstddef>

namespace vyre::concurrent {

class task {
public:
    virtual ~task() = default;
    virtual void run() = 0;
    // Higher levels run first; the sink serves levels 0 and 1.
    virtual int priority() const { return 0; }
    // A pinned task runs only on the thread with index thread_index().
    virtual bool has_thread_affinity() const { return false; }
    virtual std::size_t thread_index() const { return 0; }
};

} // namespace vyre::concurrent
