// What the task system writes to the log.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/concurrent/task_dispatcher.h"
#include "engine/concurrent/thread.h"
#include "engine/core/log_listener.h"
#include "engine/core/logger.h"
#include "tests/engine/concurrent/test_support.h"

namespace vyre::concurrent {
namespace {

// Keeps just the text of an entry, not its category. The vector has no lock, so the tests read it
// after the logging threads are done: the pool is destroyed or the worker joined first.
class captured_log : public logging::log_listener {
public:
    void write(const logging::log_entry& entry) override { messages.push_back(entry.message); }
    std::vector<std::string> messages;
};

class logging_test : public ::testing::Test {
protected:
    // The logger is global to the process, so attach and detach have to come in pairs around each
    // test.
    void SetUp() override { logging::global_logger().attach(log); }
    void TearDown() override { logging::global_logger().detach(log); }

    std::shared_ptr<captured_log> log = std::make_shared<captured_log>();
};

TEST_F(logging_test, the_pool_logs_each_thread_it_creates) {
    { task_dispatcher dispatcher(3, "workers"); }
    // The count of three includes the calling thread, so two workers are created, numbered from 0.
    EXPECT_EQ(log->messages, (std::vector<std::string>{"Creating thread workers_thread_0",
                                                       "Creating thread workers_thread_1"}));
}

TEST_F(logging_test, a_refused_task_class_is_logged) {
    thread worker(testing::make_front([] {}), "multimedia");
    worker.set_mmcss_task_name("Games");
    worker.start();
    worker.join();
    EXPECT_EQ(log->messages, (std::vector<std::string>{
                                 "Failed to change thread characteristics to 'Games' (MMSCS)"}));
}

} // namespace
} // namespace vyre::concurrent
