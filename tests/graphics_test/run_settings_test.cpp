/*
 * Checks how run settings are read from XML: which values convert, which defaults apply, and which
 * error comes first when several settings are wrong. Small builders assemble a document from names
 * and values. It then goes either to read_run_settings, where errors are exceptions, or to
 * timeline_test::apply_settings, which returns false and keeps the message.
 */
#include "graphics_test/run_settings.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "graphics_test/settings_readers.h"
#include "graphics_test/timeline_test.h"

namespace graphics_test {
namespace {

// Shared start of the two messages below. A value that doesn't convert and a setting that is
// absent differ just in the ending, so a test can tell them apart.
const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";

std::string cast_error_of(const std::string& key) { return cast_error + " (setting \"" + key + "\")"; }
std::string missing(const std::string& key) { return cast_error + " (setting \"" + key + "\" is missing)"; }

// Neither argument is escaped, so a test can pass a character reference such as &#49; and have the
// XML parser resolve it.
std::string setting(const std::string& key, const std::string& value) {
    return "<setting><name>" + key + "</name><value>" + value + "</value></setting>";
}

std::string document(const std::string& body) { return "<settings>" + body + "</settings>"; }

// The settings without which read_run_settings throws; cases append them so that just their own
// setting can fail.
const std::string screen = setting("screen_width", "640") + setting("screen_height", "480");

pugi::xml_document parse(const std::string& text) {
    pugi::xml_document d;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and doesn't compile in a
    // function that has to return one.
    EXPECT_TRUE(d.load_string(text.c_str()));
    return d;
}

// The text read_run_settings raises, or "" when it reads the document.
std::string error_of(const std::string& text) {
    try {
        read_run_settings(parse(text));
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

struct error_case {
    std::string name;
    std::string body;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// error_case. Failures then show the case's name instead of its raw bytes.
void PrintTo(const error_case& c, std::ostream* os) { *os << c.name; }

class which_error : public ::testing::TestWithParam<error_case> {};

// The order of the checks decides, not the order in the text: a first_frame of -1 stands before a
// force_thread_count of 65, yet the thread count is reported.
TEST_P(which_error, is_the_first_in_reading_order) {
    EXPECT_EQ(error_of(document(GetParam().body)), GetParam().error);
}

// Conversion is strict: blanks, hex and words are refused, and 2147483648 is one more than a
// 32-bit int holds. For force_thread_count "-1" does convert, wrapping to 18446744073709551615,
// and then breaks the limit of 64, while 18446744073709551616 doesn't convert at all. With
// debug_api at 1, debug_d3d isn't read, so its bad value raises nothing. A name with blanks around
// it doesn't match and counts as missing.
INSTANTIATE_TEST_SUITE_P(
    documents, which_error,
    ::testing::Values(
        error_case{"no_settings", "", missing("screen_width")},
        error_case{"width_only", setting("screen_width", "640"), missing("screen_height")},
        error_case{"complete", screen, ""},
        error_case{"window_mode_before_platform",
                   setting("enable_window_mode", "true") + setting("platform", "DX11") + screen,
                   cast_error_of("enable_window_mode")},
        error_case{"platform_before_warp",
                   setting("platform", "DX11") + setting("use_warp", "yes") + screen,
                   "No such platform type"},
        error_case{"platform_with_trailing_blank", setting("platform", "vulkan ") + screen,
                   "No such platform type"},
        error_case{"empty_platform", setting("platform", "") + screen, "No such platform type"},
        error_case{"debug_d3d_unread_with_debug_api",
                   setting("debug_api", "1") + setting("debug_d3d", "x") + screen, ""},
        error_case{"debug_d3d_read_without_debug_api",
                   setting("debug_api", "0") + setting("debug_d3d", "x") + screen,
                   cast_error_of("debug_d3d")},
        error_case{"empty_int", "<setting><name>first_frame</name><value/></setting>" + screen,
                   cast_error_of("first_frame")},
        error_case{"padded_int", setting("first_frame", " 1") + screen, cast_error_of("first_frame")},
        error_case{"pretty_printed_int",
                   "<setting><name>screen_width</name><value>\n  640\n</value></setting>" +
                       setting("screen_height", "480"),
                   cast_error_of("screen_width")},
        error_case{"int_out_of_range", setting("draw_call_cap", "2147483648") + screen,
                   cast_error_of("draw_call_cap")},
        error_case{"hex_int", setting("draw_call_cap", "0x10") + screen, cast_error_of("draw_call_cap")},
        error_case{"bool_true", setting("use_warp", "true") + screen, cast_error_of("use_warp")},
        error_case{"bool_minus_one", setting("use_warp", "-1") + screen, cast_error_of("use_warp")},
        error_case{"uint64_too_large", setting("force_thread_count", "18446744073709551616") + screen,
                   cast_error_of("force_thread_count")},
        error_case{"thread_count_64", setting("force_thread_count", "64") + screen, ""},
        error_case{"thread_count_65", setting("force_thread_count", "65") + screen,
                   "force_thread_count must be at most 64"},
        error_case{"thread_count_wrapped_from_minus_one", setting("force_thread_count", "-1") + screen,
                   "force_thread_count must be at most 64"},
        error_case{"thread_count_largest", setting("force_thread_count", "18446744073709551615") + screen,
                   "force_thread_count must be at most 64"},
        error_case{"first_frame_negative", setting("first_frame", "-1") + screen,
                   "first_frame must not be negative"},
        error_case{"thread_count_before_first_frame",
                   setting("first_frame", "-1") + setting("force_thread_count", "65") + screen,
                   "force_thread_count must be at most 64"},
        error_case{"blank_name_is_absent",
                   "<setting><name> screen_width </name><value>640</value></setting>" +
                       setting("screen_height", "480"),
                   missing("screen_width")}),
    [](const auto& info) { return info.param.name; });

TEST(run_settings, defaults) {
    const run_settings s = read_run_settings(parse(document(screen)));
    EXPECT_EQ(s.workload_name, "Pimberlo");
    EXPECT_EQ(s.platform, vyre::graphics::platform::directx11);
    EXPECT_TRUE(s.use_logical_core_count);
    EXPECT_TRUE(s.draw_loading_screen);
    EXPECT_EQ(s.use_secondary_command_buffers, 2);
    EXPECT_EQ(s.gpu_count, 1);
    EXPECT_EQ(s.scaling_mode, "centered");
    // The default folder is a sibling of the working directory, so the expected path is worked out
    // when the test runs.
    EXPECT_EQ(s.data_folder, (std::filesystem::current_path().parent_path() / "pimberlo"));
    EXPECT_EQ(s.screen_width, 640);
    EXPECT_EQ(s.screen_height, 480);
}

TEST(run_settings, platform_names) {
    using vyre::graphics::platform;
    EXPECT_EQ(platform_from_name("vulkan"), platform::vulkan);
    EXPECT_EQ(platform_from_name("dx11"), platform::directx11);
    EXPECT_EQ(platform_from_name("dx11_1"), platform::directx11_1);
    EXPECT_EQ(platform_from_name("dx12"), platform::directx12);
    EXPECT_THROW(platform_from_name("Vulkan"), std::exception);
}

TEST(run_settings, values_as_the_document_holds_them) {
    const run_settings s = read_run_settings(parse(document(
        std::string("<setting><name>workload_name</name><value/></setting>") +
        "<setting><name>screen_width</name><value><![CDATA[1024]]></value></setting>" +
        setting("screen_width", "800") + setting("screen_height", "&#49;") +
        setting("force_thread_count", "064") + setting("first_frame", "01") +
        setting("enable_window_mode", "+1") + setting("use_warp", "-0") +
        setting("data_folder", "/a/b/../c"))));
    // A setting that is present but empty keeps its empty text; the default is for absent ones.
    EXPECT_EQ(s.workload_name, "");
    // The first of two settings with one name wins, so 800 is ignored, and CDATA is read like
    // plain text.
    EXPECT_EQ(s.screen_width, 1024);
    EXPECT_EQ(s.screen_height, 1);
    // A leading zero doesn't mean octal: 064 is 64, not 52.
    EXPECT_EQ(s.force_thread_count, 64u);
    EXPECT_EQ(s.first_frame, 1);
    // A bool may carry a sign, so +1 is true and -0 is false, although -1 and "true" are refused
    // above.
    EXPECT_TRUE(s.enable_window_mode);
    EXPECT_FALSE(s.use_warp);
    // Path comparison doesn't resolve "..", so this holds just when the reader has normalized the
    // folder.
    EXPECT_EQ(s.data_folder, std::filesystem::path("/a/c"));
}

TEST(apply_settings, reads_window_message_id) {
    timeline_test test(nullptr);
    // The screen sizes are absent, yet the document is accepted; init_synchronous is what reports
    // them missing.
    EXPECT_TRUE(test.apply_settings("\r\n" + document(setting("window_message_id", "-42"))));
    EXPECT_EQ(test.window_message_id(), -42);
    EXPECT_STREQ(test.error_message(), "N/A");
}

TEST(apply_settings, malformed_window_message_id_is_refused_with_the_reason) {
    timeline_test test(nullptr);
    EXPECT_FALSE(test.apply_settings(document(setting("window_message_id", "abc"))));
    EXPECT_EQ(test.error_message(), cast_error_of("window_message_id"));
    // A refused document is not a failed run: the reason can be read, but the failure flag and the
    // result code stay clear.
    EXPECT_FALSE(test.has_failed());
    EXPECT_EQ(test.result().code, 0);
}

TEST(apply_settings, refused_document_leaves_no_settings_behind) {
    timeline_test test(nullptr);
    // ASSERT, because the check for 0 below proves nothing unless this document was taken first.
    ASSERT_TRUE(test.apply_settings(document(setting("window_message_id", "5"))));
    // Lacks the closing tag, so parsing fails with the id 9 and both screen sizes already passed.
    // The id must end at 0, neither the new 9 nor the earlier 5.
    EXPECT_FALSE(test.apply_settings("<settings>" + setting("window_message_id", "9") + screen));
    EXPECT_EQ(test.window_message_id(), 0);
    EXPECT_NE(std::string(test.error_message()).find("offset"), std::string::npos);
    test.init_synchronous();
    // Had the partial document been kept, screen_width would have been found.
    EXPECT_TRUE(test.has_failed());
    EXPECT_EQ(test.error_message(), missing("screen_width"));
}

TEST(apply_settings, what_pugixml_accepts_and_refuses) {
    timeline_test test(nullptr);
    EXPECT_TRUE(test.apply_settings("\r\n<?xml version=\"1.0\"?>\r\n<a/>"));
    // The last escape ends at '<', which is no hex digit; a letter from a to f in its place would
    // be drawn into the escape.
    EXPECT_TRUE(test.apply_settings("\xEF\xBB\xBF<a/>"));
    EXPECT_TRUE(test.apply_settings("<a/><b/>"));
    EXPECT_FALSE(test.apply_settings(""));
    EXPECT_EQ(std::string(test.error_message()), "No document element found (offset 0)");
    EXPECT_FALSE(test.apply_settings("\r\n  "));
    EXPECT_FALSE(test.apply_settings("plain text"));
}

} // namespace
} // namespace graphics_test
