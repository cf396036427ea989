/*
 * Implements counting semaphores as kernel objects: a count under a mutex, and a condition
 * variable that wakes waiters when counts come back. CreateSemaphoreExW checks the limits once,
 * and from then on wait and release keep the count between 0 and the maximum.
 */
#include "platform/semaphores.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

class semaphore_object final : public kernel_object {
public:
    semaphore_object(LONG initial, LONG maximum) : m_count(initial), m_maximum(maximum) {}

    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(m_mutex);
        const auto available = [this] { return m_count > 0; };
        if (milliseconds == INFINITE) {
            // The predicate is checked again after each wake-up, so the count is above 0 when it
            // is decremented below.
            m_changed.wait(lock, available);
        } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), available)) {
            return WAIT_TIMEOUT;
        }
        --m_count;
        return WAIT_OBJECT_0;
    }

    bool release(LONG release, LONG* previous) {
        std::lock_guard lock(m_mutex);
        // Subtracting avoids the overflow that m_count + release could cause. With maximum 10 and
        // count 8, a release of 2 passes and 3 is refused, leaving the count and *previous
        // untouched.
        if (release <= 0 || release > m_maximum - m_count) return false;
        if (previous != nullptr) *previous = m_count;
        m_count += release;
        // One release may add several counts, so all waiters wake; those that find none left wait
        // on.
        m_changed.notify_all();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    LONG m_count;
    const LONG m_maximum;
};

} // namespace

HANDLE CreateSemaphoreExW(const void*, LONG initial, LONG maximum, const wchar_t* name, DWORD, DWORD) {
    if (faults::take("CreateSemaphoreExW")) return INVALID_HANDLE_VALUE;
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    if (maximum <= 0 || initial < 0 || initial > maximum) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return std::make_shared<semaphore_object>(initial, maximum);
}

BOOL ReleaseSemaphore(const HANDLE& semaphore, LONG release, LONG* previous) {
    auto* object = dynamic_cast<semaphore_object*>(semaphore.get());
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->release(release, previous)) {
        SetLastError(release <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    return TRUE;
}

} // namespace win32
