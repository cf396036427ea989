/*
 * Integer arithmetic of the draw schedule: a group's index against the level gives a factor in
 * sixteenths, and the factor a truncated item count that the totals sum up.
 */
#include "engine/graphics/rendering/draw_counts.h"

#include <algorithm>

namespace vyre::graphics::rendering {

namespace {
constexpr int whole_group = 16;
}

int group_factor(int index, int sub_step, int level) {
    if (index < level) return whole_group;
    return index == level ? sub_step : 0;
}

// Ten items at factor 5 give 50 / 16 = 3. The 64-bit product keeps large groups from overflowing.
int drawn_items(int items, int factor) {
    if (factor < 1) return 0;
    // The binding pass asks for sixteen sixteenths; more would draw items that do not exist.
    return static_cast<int>(std::int64_t{items} * std::min(factor, whole_group) / whole_group);
}

int draw_call_count(std::span<const int> group_items, int light_count, int sub_step, int level) {
    std::int64_t drawn = 0;
    for (std::size_t i = 0; i < group_items.size(); ++i) {
        drawn += drawn_items(group_items[i], group_factor(static_cast<int>(i), sub_step, level));
    }
    return static_cast<int>(drawn * (light_count + 2));
}

std::vector<thread_range> split_range(int drawn, int threads) {
    std::vector<thread_range> ranges(static_cast<std::size_t>(threads));
    // Needs at least one thread. Ten items over four threads give 2, 2, 2 and 4.
    const int per = drawn / threads;
    for (int k = 0; k < threads; ++k) {
        ranges[static_cast<std::size_t>(k)] = {k * per, k == threads - 1 ? drawn - (threads - 1) * per : per};
    }
    return ranges;
}

} // namespace vyre::graphics::rendering
