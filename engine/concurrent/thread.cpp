#include "engine/concurrent/thread.h"

#include <cstdlib>
#include <thread>

#include "engine/concurrent/thread_data.h"
#include "engine/concurrent/thread_index_allocator.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "platform/mmcss.h"
#include "platform/threads.h"

namespace vyre::concurrent {
namespace {

// Constant-initialised, so every thread starts out reading the main descriptor.
thread_local thread* t_current = &main_thread;

const std::thread::id g_process_main_id = std::this_thread::get_id();

} // namespace

thread_index_lease::thread_index_lease()
    : m_index(thread_index_allocator::instance().acquire()) {}

thread_index_lease::~thread_index_lease() { thread_index_allocator::instance().release(m_index); }

thread main_thread{thread::main_tag{}};

thread& current_thread() noexcept { return *t_current; }

bool on_process_main_thread() noexcept {
    return std::this_thread::get_id() == g_process_main_id;
}

thread::thread(main_tag)
    : m_handle(win32::GetCurrentThread()), m_no_close(true), m_started(true),
      m_name("main_thread") {
    win32::DWORD_PTR process_mask = 0;
    win32::DWORD_PTR system_mask = 0;
    if (!win32::GetProcessAffinityMask(win32::GetCurrentProcess(), &process_mask,
                                       &system_mask)) {
        throw win32_error("GetProcessAffinityMask", "thread");
    }
    m_affinity_mask = process_mask;
}

thread::thread(std::shared_ptr<thread_front> runnable, std::string name)
    : m_runnable(std::move(runnable)), m_name(std::move(name)) {
    m_handle = win32::_beginthreadex(nullptr, 0, &thread::entry, this, win32::CREATE_SUSPENDED,
                                     &m_thread_id);
    if (!m_handle) {
        throw exceptions::any_error("Creating thread " + m_name +
                                    " failed: " + system_message(win32::GetLastError()));
    }
}

thread::~thread() {
    try {
        if (m_handle && !m_no_close) {
            if (m_started.load()) {
                join();
            }
            if (!win32::CloseHandle(m_handle)) {
                throw win32_error("CloseHandle", "thread");
            }
        }
    } catch (...) {
        // A destructor has nobody to report to; the index is given back regardless.
    }
}

void thread::start() {
    m_started.store(true);
    win32::ResumeThread(m_handle);
}

void thread::join() {
    if (!m_started.load() || m_handle == current_thread().m_handle) {
        return;
    }
    if (win32::WaitForSingleObjectEx(m_handle, win32::INFINITE, win32::FALSE) ==
        win32::WAIT_FAILED) {
        throw win32_error("WaitForSingleObjectEx", "thread");
    }
}

unsigned thread::entry(void* argument) {
    auto* self = static_cast<thread*>(argument);
    t_current = self;
    try {
        self->run_body();
    } catch (...) {
        // An escaped error would leave the pool's waits and the task counts undefined.
        std::abort();
    }
    return 0;
}

void thread::run_body() {
    thread_data::get_or_create();
    if (!m_mmcss_task_name.empty()) {
        m_mmcss_handle =
            win32::AvSetMmThreadCharacteristicsA(m_mmcss_task_name.c_str(), &m_mmcss_task_index);
        const char* pattern = m_mmcss_handle
                                  ? "Thread characteristics changed to '%1%' (MMSCS)"
                                  : "Failed to change thread characteristics to '%1%' (MMSCS)";
        logging::log(format_message(pattern, m_mmcss_task_name));
    }
    m_runnable->run();
    if (m_mmcss_handle) {
        win32::AvRevertMmThreadCharacteristics(m_mmcss_handle);
        m_mmcss_handle.reset();
    }
    m_finished.store(true);
    thread_data::destroy_current();
}

} // namespace vyre::concurrent
