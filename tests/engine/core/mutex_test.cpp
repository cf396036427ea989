/*
 * Checks the mutex wrapper over the Win32 calls: it is recursive on the owning thread, refuses a
 * release from another thread, and reports a failing call as a win32_error whose text names it.
 * Faults armed with fail_next make the next use of a named call fail with a given code.
 */
#include "engine/core/mutex.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/core/scoped_lock.h"
#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace vyre::concurrent {
namespace {

// Returns the text of the expected error, or "no error" when f returns normally. Exceptions of
// other types pass through.
template <typename Error, typename F>
std::string error_text(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(mutex, is_recursive_on_its_thread) {
    mutex m;
    EXPECT_TRUE(m.lock());
    {
        scoped_lock again(m);
    }
    m.unlock();
    // Two acquisitions and two releases have brought the count back to zero, so there is nothing
    // left to release.
    EXPECT_FALSE(m.try_unlock());
}

TEST(mutex, release_by_another_thread_fails) {
    mutex m;
    scoped_lock held(m);
    std::string text;
    // The join comes before text is read, so the two threads never touch the string at the same
    // time.
    std::thread([&] { text = error_text<win32_error>([&] { m.unlock(); }); }).join();
    EXPECT_EQ(text, "ReleaseMutex failed: " + system_message(win32::ERROR_NOT_OWNER));
    held.unlock();
}

TEST(mutex, failures_name_the_call) {
    win32::faults::fail_next("CreateMutexExW", win32::ERROR_ACCESS_DENIED);
    EXPECT_EQ(error_text<win32_error>([] { mutex m; }),
              "CreateMutexEx failed: " + system_message(5));

    mutex m;
    win32::faults::fail_next("WaitForSingleObjectEx", win32::ERROR_INVALID_HANDLE);
    EXPECT_EQ(error_text<win32_error>([&] { scoped_lock lock(m); }),
              "WaitForSingleObjectEx: mutex " + system_message(6));

    scoped_lock lock(m);
    win32::faults::fail_next("ReleaseMutex", win32::ERROR_NOT_OWNER);
    EXPECT_EQ(error_text<win32_error>([&] { lock.unlock(); }),
              "ReleaseMutex failed: " + system_message(win32::ERROR_NOT_OWNER));
    // The failed release left the mutex held; release it for real.
    m.unlock();
}

} // namespace
} // namespace vyre::concurrent
