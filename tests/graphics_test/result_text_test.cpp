/*
 * Pins the exact text of a workload result: element order, blanks, number formatting, escaping and
 * naming. The names come from result_names_of, and format_result joins them with the numbers, an
 * optional Vulkan part and the monitoring text. The first two tests compare whole documents with
 * one golden string, the others search for fragments.
 */
#include "graphics_test/result_text.h"

#include <gtest/gtest.h>

namespace graphics_test {
namespace {

const std::string monitoring =
    "<monitoring_data>\n"
    "    <sample><timestamp>2026-12-31T08:00:00.000001</timestamp><fps>59.9900017</fps><drawcalls>3000</drawcalls>"
    "</sample>\n"
    "</monitoring_data>\n";

// Uses monitoring, which must stay defined above it, since these constants are initialized in the
// order they are written.
const std::string golden =
    "<workload_result>\n"
    "    <primary_result result_type = \"PimberloDrawcallsPerSecond\">179970.00503540039 </primary_result >\n"
    "    <time_deviation unit=\"\">1</time_deviation>\n"
    "    <secondary_results>\n"
    "        <secondary_result result_type = \"PimberloDrawcallsPerFrame\">3000</secondary_result>\n"
    "        <secondary_result result_type = \"PimberloFinalFps\" unit = \"FPS\">59.990001678466797</secondary_result>\n"
    "    </secondary_results>\n" +
    monitoring + "</workload_result>";

// 59.99f widened to double is 59.990001678466797, as the FPS element shows it; times 3000 that
// gives the primary result, 179970.00503540039.
const result_values values{3000, static_cast<double>(59.99f), 1.0f};

TEST(result_text, golden_text) {
    const std::string text = format_result(result_names_of("Pimberlo"), values, std::nullopt, monitoring);
    EXPECT_EQ(text, golden);
    EXPECT_EQ(text.size(), 591u);
}

TEST(result_text, vulkan_adds_vendor_and_secondary_flag) {
    const std::string text = format_result(result_names_of("Pimberlo"), values,
                                           vulkan_result{"Unknown vendor with id: 65541", false}, monitoring);
    const std::string extra = "    <vendor>Unknown vendor with id: 65541</vendor>\n"
                              "    <used_secondary_command_buffers>0</used_secondary_command_buffers>\n";
    std::string expected = golden;
    // The golden string has this tag at the start of a line, so the extra lines land whole before
    // it. They are 51 and 71 characters long, which takes 591 to 713.
    expected.insert(expected.find("<monitoring_data>"), extra);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 713u);
    const std::string with_secondary =
        format_result(result_names_of("Pimberlo"), values, vulkan_result{"A<B", true}, monitoring);
    EXPECT_NE(with_secondary.find("<vendor>A&lt;B</vendor>"), std::string::npos);
    EXPECT_NE(with_secondary.find(">1</used_secondary_command_buffers>"), std::string::npos);
}

struct name_case {
    // Becomes part of the test's name, where GoogleTest takes just letters, digits and
    // underscores, so the workload name itself can't serve.
    std::string label;
    std::string workload;
    std::string per_second;
    std::string per_frame;
    std::string final_fps;
};

class result_text_names : public ::testing::TestWithParam<name_case> {};

TEST_P(result_text_names, follow_the_workload_name) {
    const std::string text = format_result(result_names_of(GetParam().workload), values, std::nullopt, monitoring);
    // The quotes around the name are part of the search, so a digit left in the middle fails.
    EXPECT_NE(text.find("<primary_result result_type = \"" + GetParam().per_second + "\">"), std::string::npos) << text;
    EXPECT_NE(text.find("result_type = \"" + GetParam().per_frame + "\">3000"), std::string::npos) << text;
    EXPECT_NE(text.find("result_type = \"" + GetParam().final_fps + "\" unit"), std::string::npos) << text;
}

// A final digit moves behind the suffix, and the rest is escaped: "a>b9" gives
// "a&gt;bDrawcallsPerSecond9".
INSTANTIATE_TEST_SUITE_P(
    names, result_text_names,
    ::testing::Values(
        name_case{"trailing_digit", "Pimberlo2", "PimberloDrawcallsPerSecond2", "PimberloDrawcallsPerFrame2", "PimberloFinalFps2"},
        name_case{"digit_only", "7", "DrawcallsPerSecond7", "DrawcallsPerFrame7", "FinalFps7"},
        name_case{"empty", "", "DrawcallsPerSecond", "DrawcallsPerFrame", "FinalFps"},
        name_case{"escaped", "Pim<&\"berlo", "Pim&lt;&amp;&quot;berloDrawcallsPerSecond", "Pim&lt;&amp;&quot;berloDrawcallsPerFrame",
                  "Pim&lt;&amp;&quot;berloFinalFps"},
        name_case{"escaped_with_digit", "a>b9", "a&gt;bDrawcallsPerSecond9", "a&gt;bDrawcallsPerFrame9", "a&gt;bFinalFps9"}),
    [](const auto& info) { return info.param.label; });

TEST(result_text, round_numbers_print_short) {
    const std::string text =
        format_result(result_names_of("Pimberlo"), result_values{3000, 60.0, 1.00000012f}, std::nullopt, "");
    EXPECT_NE(text.find("\">180000 </primary_result >"), std::string::npos) << text;
    EXPECT_NE(text.find("\" unit = \"FPS\">60</secondary_result>"), std::string::npos) << text;
    EXPECT_NE(text.find("<time_deviation unit=\"\">1.00000012</time_deviation>"), std::string::npos) << text;
}

// The deviation is the first argument over the second, as in 3.0 / 2.0 = 1.5. A divisor of zero or
// less gives 0 instead of an infinite or negative ratio.
TEST(result_text, deviation_of_a_span_that_is_not_positive_is_zero) {
    EXPECT_EQ(time_deviation(10.0, 0.0), 0.0f);
    EXPECT_EQ(time_deviation(10.0, -2.0), 0.0f);
    EXPECT_EQ(time_deviation(10.0, 10.0), 1.0f);
    EXPECT_EQ(time_deviation(3.0, 2.0), 1.5f);
    const std::string text =
        format_result(result_names_of("P"), result_values{0, 0.0, time_deviation(1.0, 0.0)}, std::nullopt, "");
    EXPECT_NE(text.find("<time_deviation unit=\"\">0</time_deviation>"), std::string::npos) << text;
    EXPECT_NE(text.find("\">0 </primary_result >"), std::string::npos) << text;
}

} // namespace
} // namespace graphics_test
