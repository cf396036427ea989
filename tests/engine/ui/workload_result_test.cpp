/*
 * Checks that a new workload_result carries no error, and that set_error changes the code and the
 * detail, line breaks included, but leaves the text alone.
 */
#include "engine/ui/workload_result.h"

#include <gtest/gtest.h>

namespace vyre::ui {
namespace {

TEST(workload_result, starts_empty_with_no_error) {
    const workload_result result;
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.detail, "N/A");
}

TEST(workload_result, set_error_sets_code_and_detail_only) {
    workload_result result;
    result.text = "<r/>";
    result.set_error("x\ny");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.detail, "x\ny");
    EXPECT_EQ(result.text, "<r/>");
}

} // namespace
} // namespace vyre::ui
