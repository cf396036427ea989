/*
 * Checks that a dummy_profiler registered as a profiler comes back at the same address and that
 * its text is empty.
 */
#include "engine/core/profiler.h"

#include <gtest/gtest.h>

#include "engine/core/globals.h"

namespace vyre {
namespace {

TEST(dummy_profiler, is_found_under_the_profiler_interface_and_reports_nothing) {
    globals registry;
    dummy_profiler dummy;
    registry.set<profiler>(&dummy);
    ASSERT_EQ(registry.get<profiler>(), &dummy);
    EXPECT_EQ(registry.get<profiler>()->text(), "");
}

} // namespace
} // namespace vyre
