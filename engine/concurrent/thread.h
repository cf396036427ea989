#pragma once
// Engine threads: created suspended, named, holding a small thread index for their whole
// life, running a shared thread_front. `main_thread` describes the thread that started the
// program; any thread the engine did not create also reads it as its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/concurrent/thread_front.h"
#include "platform/handles.h"

namespace vyre::concurrent {

// Holds one index of the process-wide allocator from construction to destruction.
class thread_index_lease {
public:
    thread_index_lease();
    ~thread_index_lease();
    thread_index_lease(const thread_index_lease&) = delete;
    thread_index_lease& operator=(const thread_index_lease&) = delete;

    std::uint64_t index() const { return m_index; }

private:
    std::uint64_t m_index;
};

class thread {
public:
    // Creates the thread suspended; it runs `runnable->run()` once start() is called. Throws
    // any_error "Creating thread <name> failed: <reason>" when the system refuses a thread,
    // and any_error when no thread index is left.
    thread(std::shared_ptr<thread_front> runnable, std::string name);
    // Joins a started thread (unless called on itself), closes it, then gives the index back,
    // so that a new thread cannot share the index of one still running. Never throws.
    ~thread();
    thread(const thread&) = delete;
    thread& operator=(const thread&) = delete;

    // Marks the thread started and lets it run.
    void start();
    // Waits for a started thread to end; returns at once on the thread itself or when the
    // thread was never started. Throws win32_error when the wait fails.
    void join();

    // Joining a task class of the multimedia scheduler on entry; set before start().
    void set_mmcss_task_name(std::string name) { m_mmcss_task_name = std::move(name); }

    std::uint64_t index() const { return m_index.index(); }
    const std::string& name() const { return m_name; }
    std::uint64_t affinity_mask() const { return m_affinity_mask; }
    unsigned thread_id() const { return m_thread_id; }
    bool started() const { return m_started.load(); }
    bool finished() const { return m_finished.load(); }

    // Builds the main thread's descriptor; only `main_thread` is made this way.
    struct main_tag {};
    explicit thread(main_tag);

private:
    static unsigned entry(void* argument);
    void run_body();

    thread_index_lease m_index;
    std::shared_ptr<thread_front> m_runnable;
    win32::HANDLE m_handle;
    bool m_no_close = false;
    std::uint64_t m_affinity_mask = 0x00000000FFFFFFFFull;
    unsigned m_thread_id = 0;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    std::string m_name;
    std::string m_mmcss_task_name;
    win32::DWORD m_mmcss_task_index = 0;
    win32::HANDLE m_mmcss_handle;
};

// The descriptor of the thread that started the program (index 0).
extern thread main_thread;

// The calling thread's engine thread object; `main_thread` for every thread that the engine
// did not create.
thread& current_thread() noexcept;

// True on the thread that ran the program's static initialisation.
bool on_process_main_thread() noexcept;

} // namespace vyre::concurrent
