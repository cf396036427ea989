/*
 * Checks the arithmetic that turns a sub-step and a level into draw calls, and the splitting of
 * the drawn items into thread ranges and then into pieces per group. Everything here works on
 * plain integers and needs no device.
 */
#include "engine/graphics/rendering/draw_counts.h"

#include <gtest/gtest.h>

#include <vector>

namespace vyre::graphics::rendering {
namespace {

TEST(draw_counts, sixteenths_of_a_group) {
    struct row {
        int sub_step, drawn;
        bool enabled;
    };
    // The division rounds down: sub-step 8 draws 10 * 8 / 16 = 5, while sub-step 1 draws none
    // although the group counts as enabled. Values above 16 are capped and negative ones give
    // nothing.
    for (const row r : {row{8, 5, true}, row{1, 0, true}, row{0, 0, false}, row{16, 10, true},
                        row{40, 10, true}, row{-3, 0, false}}) {
        EXPECT_EQ(drawn_items(10, group_factor(0, r.sub_step, 0)), r.drawn) << r.sub_step;
        EXPECT_EQ(group_factor(0, r.sub_step, 0) >= 1, r.enabled) << r.sub_step;
    }
    // At level 1, group 0 is already complete and group 2 hasn't begun, whatever the sub-step.
    EXPECT_EQ(group_factor(0, 3, 1), 16);
    EXPECT_EQ(group_factor(2, 3, 1), 0);
}

TEST(draw_counts, the_worked_schedule) {
    const std::vector<int> groups = {100, 160, 320};
    struct row {
        int frame, calls;
    };
    for (const row r : {row{0, 300}, row{20, 330}, row{40, 360}, row{300, 750}, row{320, 780},
                        row{340, 840}, row{620, 1680}, row{640, 1740}, row{5000, 1740}}) {
        // A sub-step lasts 20 frames and a level 16 of them, 320 frames. Frame 340 is sub-step 1
        // of level 2: 3 * (100 + 160 + 320 / 16) = 840.
        const int sub_step = (r.frame / 20) % 16;
        const int level = r.frame / 320 + 1;
        EXPECT_EQ(draw_call_count(groups, 1, sub_step, level), r.calls) << r.frame;
    }
    EXPECT_EQ(draw_call_count(std::vector<int>{100}, 1, 0, 1), 300);
    // Two lights make four draws per item, and a level past the last group adds nothing.
    EXPECT_EQ(draw_call_count(groups, 2, 0, 99), 4 * 580);
}

TEST(draw_counts, a_negative_sub_step_draws_nothing_and_counts_nothing) {
    EXPECT_EQ(draw_call_count(std::vector<int>{100, 160}, 1, -5, 1), 300);
    EXPECT_EQ(draw_call_count(std::vector<int>{100, 160}, 1, -5, 0), 0);
}

TEST(split_range, gives_the_last_thread_the_rest) {
    // Ten over four gives two each, and the last range takes the remaining two as well.
    EXPECT_EQ(split_range(10, 4), (std::vector<thread_range>{{0, 2}, {2, 2}, {4, 2}, {6, 4}}));
    EXPECT_EQ(split_range(3, 4), (std::vector<thread_range>{{0, 0}, {0, 0}, {0, 0}, {0, 3}}));
    EXPECT_EQ(split_range(0, 2), (std::vector<thread_range>{{0, 0}, {0, 0}}));
    EXPECT_EQ(split_range(7, 1), (std::vector<thread_range>{{0, 7}}));
}

std::vector<range_piece> pieces_of(const std::vector<int>& draw_counts, int start, int count) {
    std::vector<range_piece> pieces;
    for_each_piece(draw_counts, start, count, [&](const range_piece& p) { pieces.push_back(p); });
    return pieces;
}

TEST(for_each_piece, locates_ranges_in_the_groups) {
    // The groups start at 0, 4, 4 and 7 in the joined range. A piece holds the group, its first
    // item, the item count and the position in that range, so {2, 0, 2, 4} is two items of group 2
    // from position 4.
    const std::vector<int> counts = {4, 0, 3, 5};
    // A start at a group's end begins at item 0 of the next group that draws.
    EXPECT_EQ(pieces_of(counts, 4, 2), (std::vector<range_piece>{{2, 0, 2, 4}}));
    EXPECT_EQ(pieces_of(counts, 2, 0), (std::vector<range_piece>{}));
    // Across three groups.
    EXPECT_EQ(pieces_of(counts, 3, 7),
              (std::vector<range_piece>{{0, 3, 1, 3}, {2, 0, 3, 4}, {3, 0, 3, 7}}));
    // Past the end: what there is.
    EXPECT_EQ(pieces_of(counts, 10, 9), (std::vector<range_piece>{{3, 3, 2, 10}}));
    // Position 12 is the total, so no item is left.
    EXPECT_EQ(pieces_of(counts, 12, 1), (std::vector<range_piece>{}));
}

} // namespace
} // namespace vyre::graphics::rendering
