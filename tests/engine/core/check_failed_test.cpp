#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/core/logger.h"
#include "tests/engine/core/log_capture.h"

namespace vyre::exceptions {
namespace {

using logging::testing::capturing_listener;
using logging::testing::throwing_listener;

constexpr int k_check_line = __LINE__ + 1;
void check_task_sink(const void* m_task_sink) { VYRE_CHECK(m_task_sink); }

TEST(check_failed, logs_two_error_entries_and_throws_the_report) {
    auto capture = std::make_shared<capturing_listener>();
    logging::global_logger().attach(capture);
    try {
        check_task_sink(nullptr);
        FAIL() << "no error";
    } catch (const any_error& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("\n\nCheck failed!\n\nFile: tests/engine/core/check_failed_test.cpp\nLine: " +
                                 std::to_string(k_check_line) + "\nFunction: ",
                             0),
                  0u);
        EXPECT_NE(text.find("check_task_sink"), std::string::npos);
        EXPECT_TRUE(text.ends_with("\n\nExpression: m_task_sink")) << text;
        EXPECT_TRUE(e.contexts().empty());
        ASSERT_EQ(capture->entries.size(), 2u);
        EXPECT_EQ(capture->entries[0].message, text);
        EXPECT_EQ(capture->entries[0].category, &logging::error);
        EXPECT_EQ(capture->entries[1].message, "");
        EXPECT_EQ(capture->entries[1].category, &logging::error);
    }
    logging::global_logger().detach(capture);
}

TEST(check_failed, a_failing_log_does_not_replace_the_check_error) {
    auto failing = std::make_shared<throwing_listener>();
    logging::global_logger().attach(failing);
    EXPECT_THROW(check_task_sink(nullptr), any_error);
    logging::global_logger().detach(failing);
}

} // namespace
} // namespace vyre::exceptions
