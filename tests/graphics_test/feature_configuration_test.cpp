/*
 * Feeds small XML texts to the readers of the loading screens, timeline stages and colours, and
 * checks both the values they return and the exact error texts they throw. The configuration
 * fixture owns the parsed document and turns an exception into a string that can be compared. The
 * badge_overrides suite runs on the same fixture with parameters, and the plain tests at the end
 * need no document of their own. Nodes handed to the readers point into the fixture's document, so
 * each has to be used before the next load.
 */
#include "graphics_test/feature_configuration.h"

#include <gtest/gtest.h>

namespace graphics_test {
namespace {

// The tests put the entry number and element name in front of this text, as the readers do.
const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";

const std::string fade = "<Color>0xFF000000</Color><Duration>0.5</Duration><BadgeDelay>0.25</BadgeDelay>"
                         "<BadgeDuration>0.75</BadgeDuration>";

// The number n ends up in all three paths, which lets a test tell the entries apart. Passing fades
// replaces both fade blocks at once, so a test can leave one of them out.
std::string screen_entry(const std::string& n, const std::string& fades = "<FadeIn>" + fade +
                                                                          "</FadeIn><FadeOut>" + fade +
                                                                          "</FadeOut>") {
    return "<LoadingScreen><LoadingScreenPath>image" + n + "</LoadingScreenPath>"
           "<LoadingScreenBadgePath>badge" + n + "</LoadingScreenBadgePath>"
           "<LoadingBarPath>bar" + n + "</LoadingBarPath>"
           "<ProgressBarTickCount>100</ProgressBarTickCount>"
           "<BackgroundColor>0xff000000</BackgroundColor>" + fades + "</LoadingScreen>";
}

class configuration : public ::testing::Test {
protected:
    // The returned node is a handle into m_document, and another load_string discards the tree it
    // points to.
    pugi::xml_node load(const std::string& text) {
        EXPECT_TRUE(m_document.load_string(text.c_str()));
        return m_document.first_child();
    }

    // Gives an empty string when nothing is thrown, so a comparison with an expected message then
    // fails instead of passing unnoticed.
    std::string error_of(const std::function<void()>& read) {
        try {
            read();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    pugi::xml_document m_document;
};

struct override_case {
    std::string name;
    std::string initial_badge, later_badge, image;
    std::vector<std::string> badges, images;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const override_case& c, std::ostream* os) { *os << c.name; }

class badge_overrides : public ::testing::WithParamInterface<override_case>, public configuration {};

TEST_P(badge_overrides, replace_what_they_name) {
    const auto& c = GetParam();
    const auto list = load("<LoadingScreens>" + screen_entry("0") + screen_entry("1") + screen_entry("2") +
                           "</LoadingScreens>");
    const auto screens = read_loading_screens(list, c.initial_badge, c.later_badge, c.image);
    // Stops the test here on a wrong size, because the loop indexes three elements without a
    // check.
    ASSERT_EQ(screens.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screens[i].badge_path, c.badges[i]) << i;
        EXPECT_EQ(screens[i].image_path, c.images[i]) << i;
    }
}

// The initial badge replaces that of entry 0 alone, the later badge those of entries 1 and 2, and
// the image goes to all three.
INSTANTIATE_TEST_SUITE_P(
    settings, badge_overrides,
    ::testing::Values(
        override_case{"none", "", "", "", {"badge0", "badge1", "badge2"}, {"image0", "image1", "image2"}},
        override_case{"initial_only", "I", "", "", {"I", "badge1", "badge2"}, {"image0", "image1", "image2"}},
        override_case{"later_only", "", "L", "", {"badge0", "L", "L"}, {"image0", "image1", "image2"}},
        override_case{"image", "", "", "P", {"badge0", "badge1", "badge2"}, {"P", "P", "P"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(configuration, entry_fields_and_fades) {
    const auto screens = read_loading_screens(load("<L>" + screen_entry("0") + "</L>"), "", "", "");
    ASSERT_EQ(screens.size(), 1u);
    const auto& s = screens[0];
    EXPECT_EQ(s.progress_bar_path, "bar0");
    EXPECT_EQ(s.progress_bar_tick_count, 100);
    // 0xFF000000 is 255 * 2^24 = 4278190080, too large for a signed 32-bit int, hence the unsigned
    // literal. The entry writes it in lower case and the fades in upper case.
    EXPECT_EQ(s.background_color, 4278190080u);
    EXPECT_EQ(s.fade_in.color, 4278190080u);
    EXPECT_FLOAT_EQ(s.fade_in.duration, 0.5f);
    EXPECT_FLOAT_EQ(s.fade_in.badge_delay, 0.25f);
    EXPECT_FLOAT_EQ(s.fade_in.badge_duration, 0.75f);
}

// These messages stand alone, without the entry number that a failed conversion gets. Each node is
// read before the next load replaces the document.
TEST_F(configuration, missing_fades_give_their_own_texts) {
    const auto in_missing = load("<L>" + screen_entry("0", "<FadeOut>" + fade + "</FadeOut>") + "</L>");
    EXPECT_EQ(error_of([&] { read_loading_screens(in_missing, "", "", ""); }),
              "FadeIn-block not found in configuration XML.");
    const auto out_missing = load("<L>" + screen_entry("0", "<FadeIn>" + fade + "</FadeIn>") + "</L>");
    EXPECT_EQ(error_of([&] { read_loading_screens(out_missing, "", "", ""); }),
              "FadeOut-block not found in configuration XML.");
}

// Entries are taken whatever their element name, so Note becomes entry 1, counted from 0. It lacks
// every field, and the badge path is the one reported.
TEST_F(configuration, a_stray_element_is_an_entry_and_names_what_it_lacks) {
    const auto list = load("<L>" + screen_entry("0") + "<Note/></L>");
    EXPECT_EQ(error_of([&] { read_loading_screens(list, "", "", ""); }),
              "LoadingScreens entry 1: LoadingScreenBadgePath: " + cast_error);
}

TEST(parse_color, accepts_hex_and_decimal) {
    EXPECT_EQ(parse_color("0xFF000000"), 4278190080u);
    EXPECT_EQ(parse_color("0xff000000"), 4278190080u);
    EXPECT_EQ(parse_color("0X1"), 1u);
    EXPECT_EQ(parse_color("4278190080"), 4278190080u);
    // In turn: a prefix without digits, hex digits without a prefix, a foreign prefix, a 33-bit
    // value, a digit that is not hex, and a space before or after. Blanks are not trimmed.
    for (const std::string bad : {"0x", "FF000000", "#FF000000", "0x1FFFFFFFF", "0xFG", " 0x1", "0x1 "}) {
        EXPECT_THROW(parse_color(bad), std::exception) << bad;
    }
}

TEST_F(configuration, stages_keep_document_order) {
    const auto stages = read_timeline_stages(
        load("<T><Stage><Length>60</Length><Size>4096</Size></Stage>"
             "<Stage><Length>30</Length><Size>8</Size></Stage></T>"));
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].length, 60);
    EXPECT_EQ(stages[0].size, 4096);
    EXPECT_EQ(stages[1].length, 30);
    EXPECT_EQ(stages[1].size, 8);
}

// The blanks around 60 are enough to fail the conversion.
TEST_F(configuration, malformed_length_is_a_conversion_error) {
    const auto list = load("<T><Stage><Length> 60 </Length><Size>1</Size></Stage></T>");
    EXPECT_EQ(error_of([&] { read_timeline_stages(list); }), "TimelineStages entry 0: Length: " + cast_error);
}

// A default-constructed pugi node is a null handle with no children, which is what looking up an
// absent element gives.
TEST_F(configuration, absent_lists_read_as_empty) {
    EXPECT_TRUE(read_timeline_stages(pugi::xml_node()).empty());
    EXPECT_TRUE(read_loading_screens(pugi::xml_node(), "", "", "").empty());
}

// Having no stage is an error even when screens are not drawn. Two stages with one screen fail
// only when the last argument is true, and one stage with one screen passes.
TEST(check_stage_counts, needs_a_stage_and_a_screen_per_stage_when_screens_are_drawn) {
    const std::vector<vyre::ui::timeline_stage> two(2);
    const std::vector<vyre::ui::loading_screen_description> one(1);
    EXPECT_THROW(check_stage_counts({}, one, false), std::exception);
    EXPECT_THROW(check_stage_counts(two, one, true), std::exception);
    EXPECT_NO_THROW(check_stage_counts(two, one, false));
    EXPECT_NO_THROW(check_stage_counts(two, {}, false));
    EXPECT_NO_THROW(check_stage_counts({two[0]}, one, true));
}

} // namespace
} // namespace graphics_test
