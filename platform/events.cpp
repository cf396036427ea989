#include "platform/events.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

class event_object final : public kernel_object {
public:
    event_object(bool manual, bool signalled) : m_manual(manual), m_signalled(signalled) {}

    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(m_mutex);
        const auto signalled = [this] { return m_signalled; };
        if (milliseconds == INFINITE) {
            m_changed.wait(lock, signalled);
        } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                       signalled)) {
            return WAIT_TIMEOUT;
        }
        if (!m_manual) {
            m_signalled = false;
        }
        return WAIT_OBJECT_0;
    }

    void set() {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
        if (m_manual) {
            m_changed.notify_all();
        } else {
            m_changed.notify_one();
        }
    }

    void reset() {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const bool m_manual;
    bool m_signalled;
};

event_object* as_event(const HANDLE& handle) {
    auto* object = dynamic_cast<event_object*>(handle.get());
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

} // namespace

HANDLE CreateEventExW(const void*, const wchar_t* name, DWORD flags, DWORD) {
    if (faults::take("CreateEventExW")) {
        return INVALID_HANDLE_VALUE;
    }
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    return std::make_shared<event_object>((flags & CREATE_EVENT_MANUAL_RESET) != 0,
                                          (flags & CREATE_EVENT_INITIAL_SET) != 0);
}

BOOL SetEvent(const HANDLE& event) {
    auto* object = as_event(event);
    if (object == nullptr) {
        return FALSE;
    }
    object->set();
    return TRUE;
}

BOOL ResetEvent(const HANDLE& event) {
    auto* object = as_event(event);
    if (object == nullptr) {
        return FALSE;
    }
    object->reset();
    return TRUE;
}

} // namespace win32
