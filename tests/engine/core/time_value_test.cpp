#include "engine/core/time_value.h"

#include <gtest/gtest.h>

namespace vyre {
namespace {

// Values made without a scale run at scale 1.
TEST(time_value, starts_at_zero_seconds_with_scale_one) {
    const time_value t;
    EXPECT_EQ(t.seconds, 0.0);
    EXPECT_EQ(t.scale, 1.0f);
    const time_value u{2.5};
    EXPECT_EQ(u.scale, 1.0f);
}

} // namespace
} // namespace vyre
