/*
 * Runs threads behind handles by pairing each std::thread with a shared start gate. _beginthreadex
 * builds a thread_object, whose thread enters the trampoline and blocks until the gate is resumed
 * or cancelled; ResumeThread opens it, and wait blocks until the trampoline marks the gate as
 * exited. The gate's mutex guards its flags once the thread has started, and its one condition
 * variable serves both the start and the exit. Where a call consults faults::take, a hit returns
 * the failure value before any argument is checked.
 */
#include "platform/threads.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// Shared by the thread object and its trampoline, so that a thread detached from its handle
// still has a gate to read.
struct start_gate {
    std::mutex mutex;
    std::condition_variable changed;
    // The three flags only ever go from false to true, so a waiter that looks late still sees what
    // happened.
    bool resumed = false;
    bool cancelled = false;
    bool exited = false;
};

void trampoline(std::shared_ptr<start_gate> gate, thread_entry entry, void* argument) {
    {
        std::unique_lock lock(gate->mutex);
        gate->changed.wait(lock, [&] { return gate->resumed || gate->cancelled; });
        if (!gate->resumed) {
            gate->exited = true;
            gate->changed.notify_all();
            return;
        }
    }
    // The body runs without the gate's mutex; holding it would block wait, resume and the
    // destructor until the body returned. The body's return value is dropped.
    entry(argument);
    std::lock_guard lock(gate->mutex);
    gate->exited = true;
    gate->changed.notify_all();
}

class thread_object final : public kernel_object {
public:
    thread_object(thread_entry entry, void* argument, bool suspended)
        : m_gate(std::make_shared<start_gate>()) {
        // Set before the thread exists, so no lock is needed, and a thread that is not suspended
        // passes its gate without waiting.
        m_gate->resumed = !suspended;
        m_thread = std::thread(trampoline, m_gate, entry, argument);
    }

    // Closing the last handle: a thread that never ran is cancelled and exits at its gate
    // (Windows would leave it suspended for good); a finished one is reaped; one still
    // running, or the calling thread itself, goes on detached, as a closed handle does not
    // stop a thread.
    ~thread_object() override {
        bool reap = false;
        {
            std::lock_guard lock(m_gate->mutex);
            if (!m_gate->resumed) {
                m_gate->cancelled = true;
                m_gate->changed.notify_all();
            }
            // Read under the lock but acted on after it is released: the trampoline needs the same
            // mutex to leave its gate, so joining while holding it would deadlock.
            reap = !m_gate->resumed || m_gate->exited;
        }
        // A std::thread must be joined or detached before it is destroyed, or the process
        // terminates. Joining is short here, as the thread has only the end of its trampoline
        // left; a thread cannot join itself, so that case detaches.
        if (reap && m_thread.get_id() != std::this_thread::get_id()) {
            m_thread.join();
        } else {
            m_thread.detach();
        }
    }

    // The predicate covers spurious wake-ups and a thread that exited before the call, so waiting
    // again on a finished thread succeeds at once. A timeout of 0 polls, and INFINITE on a
    // suspended thread blocks until someone resumes it and its body returns.
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(m_gate->mutex);
        const auto exited = [this] { return m_gate->exited; };
        if (milliseconds == INFINITE) {
            m_gate->changed.wait(lock, exited);
        } else if (!m_gate->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                             exited)) {
            return WAIT_TIMEOUT;
        }
        return WAIT_OBJECT_0;
    }

    DWORD resume() {
        std::lock_guard lock(m_gate->mutex);
        if (m_gate->resumed) {
            return 0;
        }
        m_gate->resumed = true;
        // Wakes everyone because callers of wait share this condition variable: notify_one could
        // pick one of them and leave the trampoline asleep.
        m_gate->changed.notify_all();
        return 1;
    }

private:
    std::shared_ptr<start_gate> m_gate;
    std::thread m_thread;
};

// The object behind the pseudo handles; waiting on it is refused.
class pseudo_object final : public kernel_object {};

std::atomic<unsigned> g_next_thread_id{1};

} // namespace

HANDLE _beginthreadex(void*, unsigned, thread_entry entry, void* argument, unsigned flags,
                      unsigned* thread_id) {
    if (faults::take("_beginthreadex")) {
        return INVALID_HANDLE_VALUE;
    }
    if (entry == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    try {
        auto object =
            std::make_shared<thread_object>(entry, argument, (flags & CREATE_SUSPENDED) != 0);
        // The id is drawn only once the thread was created and only when asked for, so a failed
        // creation uses up no number.
        if (thread_id != nullptr) {
            *thread_id = g_next_thread_id.fetch_add(1);
        }
        return object;
    } catch (const std::system_error& e) {
        // std::thread reports a refused creation as a system_error, whose code is an errno value
        // here.
        set_last_error_from_errno(e.code().value());
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return INVALID_HANDLE_VALUE;
}

DWORD ResumeThread(const HANDLE& thread) {
    if (faults::take("ResumeThread")) {
        return static_cast<DWORD>(-1);
    }
    // Rejects an empty handle as well as one to another kind of object, the pseudo handles
    // included, since the cast gives null for both.
    auto* object = dynamic_cast<thread_object*>(thread.get());
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return object->resume();
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::gettid()); }

const HANDLE& GetCurrentThread() {
    // One object for the life of the process, so handles can be compared by identity, as
    // GetProcessAffinityMask does with GetCurrentProcess.
    static const HANDLE pseudo = std::make_shared<pseudo_object>();
    return pseudo;
}

const HANDLE& GetCurrentProcess() {
    static const HANDLE pseudo = std::make_shared<pseudo_object>();
    return pseudo;
}

BOOL GetProcessAffinityMask(const HANDLE& process, DWORD_PTR* process_mask,
                            DWORD_PTR* system_mask) {
    if (faults::take("GetProcessAffinityMask")) {
        return FALSE;
    }
    if (process != GetCurrentProcess() || process_mask == nullptr || system_mask == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    DWORD_PTR mask = 0;
    // Higher CPUs have no bit in the mask and are left out. CPUs 0, 1 and 4 give 0x13; the shifted
    // 1 must be 64 bits wide, as an int could not reach bit 32 and above.
    for (int cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= DWORD_PTR{1} << cpu;
        }
    }
    *process_mask = mask;
    *system_mask = mask;
    return TRUE;
}

BOOL SwitchToThread() {
    std::this_thread::yield();
    return TRUE;
}

} // namespace win32
