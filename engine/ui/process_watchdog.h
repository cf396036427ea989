#pragma once
// Watches the host's process, so the program can stop once the host is gone.
#include <cstdint>

#include "platform/handles.h"

namespace vyre::ui {

class process_watchdog {
public:
    // Raises win32_error naming OpenProcess when the process cannot be opened.
    explicit process_watchdog(std::int32_t process_id);
    ~process_watchdog();
    process_watchdog(const process_watchdog&) = delete;
    process_watchdog& operator=(const process_watchdog&) = delete;

    // Does not block. Once true, stays true.
    bool has_exited();

    std::int32_t process_id() const { return m_process_id; }
    // Turns readable once the process has exited; -1 once has_exited() has seen it end.
    // For waiting on it together with the host's input.
    int descriptor() const;

private:
    std::int32_t m_process_id;
    win32::HANDLE m_process;
};

} // namespace vyre::ui
