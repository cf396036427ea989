/*
 * Tests the logger with listeners that keep entries or throw. An entry takes its category and the
 * current indentation, then goes to the attached listeners while the logger's mutex is held. Most
 * tests build their own logger, but the free functions log_format, log_error and log write to the
 * global one. One test chains logger, html_formatter and text_file_writer into a file on disk, and
 * the last one logs from several threads at once.
 */
#include "engine/core/logger.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/html_formatter.h"
#include "engine/core/indent_scope.h"
#include "engine/core/scoped_lock.h"
#include "engine/core/text_file_writer.h"
#include "engine/core/utf8.h"
#include "platform/system.h"
#include "tests/engine/core/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace vyre::logging {
namespace {

using testing::capturing_listener;
using testing::throwing_listener;

TEST(logger, entries_reach_listeners_in_order_with_indentation_and_category) {
    logger log;
    auto first = std::make_shared<capturing_listener>();
    auto second = std::make_shared<capturing_listener>();
    log.attach(first);
    log.attach(second);
    log.log("plain");
    {
        indent_scope outer(log);
        indent_scope inner(log);
        log.log(&warning, "warned");
        // Ends the inner scope early, taking the level from 2 to 1. Its destructor must not lower
        // the level a second time, or the entry logged after the block wouldn't be at 0.
        inner.end();
        log.log(&error, "failed");
    }
    log.log(std::string("back"));
    ASSERT_EQ(first->entries.size(), 4u);
    EXPECT_EQ(second->entries.size(), 4u);
    EXPECT_EQ(first->entries[0].category, nullptr);
    EXPECT_EQ(first->entries[1].category, &warning);
    EXPECT_EQ(first->entries[1].indentation, 2u);
    EXPECT_EQ(first->entries[2].message, "failed");
    EXPECT_EQ(first->entries[2].indentation, 1u);
    EXPECT_EQ(first->entries[3].indentation, 0u);

    log.detach(first);
    log.set_enabled(false);
    // An entry logged while disabled is lost, not queued: the second listener ends with five
    // entries, the last being "kept".
    log.log("dropped");
    log.set_enabled(true);
    log.log("kept");
    EXPECT_EQ(first->entries.size(), 4u);
    ASSERT_EQ(second->entries.size(), 5u);
    EXPECT_EQ(second->entries.back().message, "kept");
}

TEST(logger, without_listeners_nothing_happens) {
    logger log;
    EXPECT_NO_THROW(log.log("nobody listens"));
}

TEST(logger, a_throwing_listener_leaves_the_call_and_releases_the_mutex) {
    logger log;
    auto failing = std::make_shared<throwing_listener>();
    auto capture = std::make_shared<capturing_listener>();
    // The capturing listener goes first so that it receives "first" before the other one throws,
    // which is why two entries are expected at the end.
    log.attach(capture);
    log.attach(failing);
    EXPECT_THROW(log.log("first"), std::runtime_error);
    log.detach(failing);
    // Another thread would block forever on a mutex still held by this one.
    std::thread([&] { log.log("second"); }).join();
    ASSERT_EQ(capture->entries.size(), 2u);
    EXPECT_EQ(capture->entries[1].message, "second");
}

TEST(logger, listeners_may_be_changed_while_holding_the_lock) {
    logger log;
    auto capture = std::make_shared<capturing_listener>();
    {
        concurrent::scoped_lock lock(log.mutex());
        // Attaching from the thread that already holds the mutex must not deadlock.
        log.attach(capture);
        // Unlocking by hand leaves the guard empty, so the end of the block must not release the
        // mutex again.
        lock.unlock();
    }
    log.log("x");
    EXPECT_EQ(capture->entries.size(), 1u);
}

TEST(logger, log_format_does_not_truncate) {
    auto capture = std::make_shared<capturing_listener>();
    global_logger().attach(capture);
    // The message comes to 3007 characters with the "|42|end" after it, enough to expose a fixed
    // formatting buffer of a smaller size.
    const std::string long_text(3000, 'x');
    log_format("%s|%d|%s", long_text.c_str(), 42, "end");
    log_error("bad");
    log(&warning, "careful");
    // Detaches before the assertions, because a failing ASSERT returns at once and would leave the
    // listener on the global logger for later tests.
    global_logger().detach(capture);
    ASSERT_EQ(capture->entries.size(), 3u);
    EXPECT_EQ(capture->entries[0].message, long_text + "|42|end");
    EXPECT_EQ(capture->entries[0].category, nullptr);
    EXPECT_EQ(capture->entries[1].category, &error);
    EXPECT_EQ(capture->entries[2].category, &warning);
}

TEST(logger, html_log_file_end_to_end) {
    vyre::testing::scratch_dir scratch;
    win32::set_computer_name_for_tests(L"test-host");
    const auto file = scratch / "Qorvex/debug_log/WorkloadDebugLog.html";
    {
        logger log;
        log.attach(std::make_shared<html_formatter>(
            std::make_unique<text_file_writer>(from_utf8(file.string()), false)));
        log.log("<b>&");
    }
    win32::set_computer_name_for_tests(std::nullopt);
    const std::string text = vyre::testing::read_file(file);
    // With a start position of 0, rfind can only match at the beginning, so this is a prefix test.
    EXPECT_EQ(text.rfind("<head>\n<title>Log output from test-host</title>", 0), 0u);
    EXPECT_NE(text.find("<pre>\n<b>&\n</pre>"), std::string::npos);
    // The footer is 17 characters long, counting its two newlines.
    EXPECT_EQ(text.substr(text.size() - 17), "</table>\n</body>\n");
}

// Run under ThreadSanitizer: the indentation is shared by all threads and read under the
// logger's mutex while scopes change it outside.
TEST(logger, threads_log_while_scopes_indent) {
    logger log;
    auto capture = std::make_shared<capturing_listener>();
    log.attach(capture);
    constexpr int k_threads = 4;
    constexpr int k_entries = 200;
    std::atomic<bool> done{false};
    std::thread indenter([&] {
        while (!done) {
            indent_scope scope(log);
            indent_scope nested(log);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < k_threads; ++t) {
        // The thread number is captured by value because the loop changes t while the threads are
        // starting.
        writers.emplace_back([&, t] {
            for (int i = 0; i < k_entries; ++i) log.log("thread " + std::to_string(t));
        });
    }
    for (auto& w : writers) w.join();
    // Set only after the writers are joined, so scopes keep opening and closing for as long as
    // entries are logged. The indenter is joined before the assertion that can return early, since
    // destroying a joinable thread terminates the program.
    done = true;
    indenter.join();
    ASSERT_EQ(capture->entries.size(), static_cast<std::size_t>(k_threads * k_entries));
    // At most two scopes are open at a time, so an entry can see level 0, 1 or 2 but nothing
    // higher.
    for (const auto& entry : capture->entries) EXPECT_LE(entry.indentation, 2u);
    EXPECT_EQ(log.indentation(), 0u);
}

} // namespace
} // namespace vyre::logging
