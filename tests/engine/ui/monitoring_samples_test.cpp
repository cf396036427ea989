/*
 * Checks a record of frame samples and the XML text made from it. A sample that add accepts
 * becomes one line between the two tags, in the order of adding, and one that comes too soon after
 * the last accepted sample is refused and leaves the record as it was. Clearing the record also
 * forgets that last stamp.
 */
#include "engine/ui/monitoring_samples.h"

#include <cmath>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

namespace vyre::ui {
namespace {

using boost::posix_time::microseconds;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

const ptime first = time_from_string("2026-12-31 08:00:00.000001");
const std::string first_line =
    "    <sample><timestamp>2026-12-31T08:00:00.000001</timestamp><fps>59.9900017</fps>"
    "<drawcalls>3000</drawcalls></sample>\n";

TEST(monitoring_samples, empty_record_is_the_two_tags) {
    const monitoring_samples samples;
    EXPECT_EQ(samples.xml(), "<monitoring_data>\n</monitoring_data>\n");
    // 17 characters and a line break for the opening tag, 18 and a line break for the closing one.
    EXPECT_EQ(samples.xml().size(), 37u);
}

TEST(monitoring_samples, one_sample_byte_for_byte) {
    monitoring_samples samples;
    EXPECT_TRUE(samples.add(first, 59.99f, 3000));
    EXPECT_EQ(samples.xml(), "<monitoring_data>\n" + first_line + "</monitoring_data>\n");
}

TEST(monitoring_samples, a_sample_needs_more_than_33_microseconds) {
    monitoring_samples samples;
    samples.add(first, 59.99f, 3000);
    EXPECT_FALSE(samples.add(first + microseconds(33), 60.0f, 1));
    // The distance is taken from the last accepted sample: this one is 34 us after the first but
    // only 1 us after the refused one. NaN and negative counts are written as they are.
    EXPECT_TRUE(samples.add(first + microseconds(34), std::nanf(""), -5));
    EXPECT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples.xml(), "<monitoring_data>\n" + first_line +
                                 "    <sample><timestamp>2026-12-31T08:00:00.000035</timestamp><fps>nan</fps>"
                                 "<drawcalls>-5</drawcalls></sample>\n</monitoring_data>\n");
}

// A clock set back gives an older stamp: it is not newer by 33 us, so no sample.
TEST(monitoring_samples, an_older_stamp_is_dropped_and_clear_empties) {
    monitoring_samples samples;
    samples.add(first, 1.0f, 1);
    EXPECT_FALSE(samples.add(first - microseconds(100), 1.0f, 1));
    samples.clear();
    EXPECT_TRUE(samples.empty());
    // The same stamp that was refused above is accepted once there is no earlier sample to compare
    // it with.
    EXPECT_TRUE(samples.add(first - microseconds(100), 1.0f, 1));
}

TEST(monitoring_samples, float_text_is_the_shortest_exact_form) {
    // Nine significant digits, with trailing zeros dropped: 59.99f needs all nine, 60 needs two.
    EXPECT_EQ(float_text(59.99f), "59.9900017");
    EXPECT_EQ(float_text(60.0f), "60");
    EXPECT_EQ(float_text(0.0f), "0");
    EXPECT_EQ(float_text(std::nanf("")), "nan");
    EXPECT_EQ(float_text(INFINITY), "inf");
}

} // namespace
} // namespace vyre::ui
