#pragma once
// The body that engine threads run. Several threads may share one body (the task executer
// is shared by every thread of its pool), so it also keeps the first failure among them.
#include <string>

namespace vyre::concurrent {

class thread_front {
public:
    virtual ~thread_front() = default;
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual bool failed() const = 0;
    virtual std::string exception_type() const = 0;
    virtual std::string exception_message() const = 0;
};

} // namespace vyre::concurrent
