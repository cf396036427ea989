#pragma once
// The draw-call schedule: how many items of each group a growth position draws, how a
// frame's drawn items are split over threads, and where a thread's range of drawn items
// lies in the groups. One integer rule serves the frame and the draw-call forecast, so the
// two always agree.
#include <cstdint>
#include <span>
#include <vector>

namespace vyre::graphics::rendering {

// Sixteenths of group `index` drawn at (sub_step, level): 16 below the level, sub_step at
// it, none above. Values above 16 draw the whole group.
int group_factor(int index, int sub_step, int level);

// Items drawn of a group of `items` at factor `factor`: none below 1 (the group is then
// disabled), else items x factor / 16, truncated.
int drawn_items(int items, int factor);

// (lights + 2) x the items drawn of groups of these sizes, in sorted group order.
int draw_call_count(std::span<const int> group_items, int light_count, int sub_step, int level);

struct thread_range {
    std::int32_t start = 0;
    std::int32_t count = 0;

    friend bool operator==(const thread_range&, const thread_range&) = default;
};

// `drawn` items over `threads` ranges: each drawn / threads, the last one the rest.
std::vector<thread_range> split_range(int drawn, int threads);

// Items first .. first + count - 1 of group `group` have binding indices binding_index ..
// binding_index + count - 1.
struct range_piece {
    int group = 0;
    int first = 0;
    int count = 0;
    int binding_index = 0;

    friend bool operator==(const range_piece&, const range_piece&) = default;
};

// Visits the pieces of the range (start, count) of the drawn items, whose groups draw
// `draw_counts` items each. Groups that draw nothing are skipped. A binding index counts
// the drawn items of earlier groups, which equals the items before the group because every
// group before a drawn one is drawn whole.
template <typename Visit>
void for_each_piece(std::span<const int> draw_counts, int start, int count, Visit&& visit) {
    std::size_t g = 0;
    int s = start;
    int before = 0;
    while (g < draw_counts.size() && s >= draw_counts[g]) {
        s -= draw_counts[g];
        before += draw_counts[g];
        ++g;
    }
    for (int remaining = count; remaining > 0 && g < draw_counts.size(); ++g) {
        const int n = draw_counts[g] - s < remaining ? draw_counts[g] - s : remaining;
        if (n > 0) {
            visit(range_piece{static_cast<int>(g), s, n, before + s});
            remaining -= n;
        }
        before += draw_counts[g];
        s = 0;
    }
}

} // namespace vyre::graphics::rendering
