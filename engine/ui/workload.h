#pragma once
// The unit of work a host drives. Errors the host must see do not leave it as exceptions:
// they become the failed or cancelled flag and a detail text, from which the host link
// chooses its replies.
#include <string>

#include "engine/ui/workload_result.h"

namespace vyre::ui {

class workload {
public:
    virtual ~workload() = default;

    virtual void init_synchronous() = 0;
    virtual void init() = 0;
    virtual void run() = 0;
    virtual void deinit() = 0;
    virtual void cancel() = 0;
    virtual bool is_cancelled() const = 0;
    virtual bool apply_settings(const std::string& document) = 0;
    virtual bool has_failed() const = 0;
    virtual workload_result result() const = 0;
    // Points into the workload's own result record: valid until its detail changes, so
    // callers copy it at once.
    virtual const char* error_message() const = 0;
};

} // namespace vyre::ui
