/*
 * Opens a process by its id and polls the handle to tell whether that process has ended; a failed
 * open or wait is thrown as win32_error.
 */
#include "engine/ui/process_watchdog.h"

#include "engine/core/win32_error.h"
#include "platform/process.h"
#include "platform/sync.h"

namespace vyre::ui {

// Asks for SYNCHRONIZE alone, the right that waiting on the handle needs.
process_watchdog::process_watchdog(std::int32_t process_id)
    : m_process_id(process_id),
      m_process(win32::OpenProcess(win32::SYNCHRONIZE, win32::FALSE,
                                   static_cast<win32::DWORD>(process_id))) {
    if (!m_process) {
        win32_error error("OpenProcess");
        error.add_text_context("Trying to use the object for synchronization.");
        throw error;
    }
}

process_watchdog::~process_watchdog() {
    if (m_process) {
        win32::CloseHandle(m_process);
    }
}

int process_watchdog::descriptor() const { return win32::process_descriptor(m_process); }

bool process_watchdog::has_exited() {
    if (!m_process) {
        return true;
    }
    // A timeout of 0 makes this a poll: WAIT_TIMEOUT means the process still runs.
    switch (win32::WaitForSingleObject(m_process, 0)) {
    case win32::WAIT_TIMEOUT:
        return false;
    case win32::WAIT_OBJECT_0:
        win32::CloseHandle(m_process);
        return true;
    default:
        throw win32_error("WaitForSingleObject");
    }
}

} // namespace vyre::ui
