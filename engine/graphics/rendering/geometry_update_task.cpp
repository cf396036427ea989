/*
 * Turns a task's range of drawn items into constant writes, group by group. The range has to be
 * set before the task executes and is resolved against the scene's draw counts at that moment.
 */
#include "engine/graphics/rendering/geometry_update_task.h"

#include "engine/graphics/rendering/draw_counts.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/scene.h"

namespace vyre::graphics::rendering {

void write_item_constants(geometry_group& group, device_context& context, int first, int count) {
    if (!group.enabled()) {
        return;
    }
    // With first 2, count -1 and a draw count of 5, items 2, 3 and 4 are written.
    const int end = count < 0 ? group.draw_count() : first + count;
    for (int i = first; i < end; ++i) {
        group.items()[static_cast<std::size_t>(i)]->write_constants(context);
    }
}

geometry_update_task::geometry_update_task(scene& owner, device_context& context)
    : m_scene(&owner), m_context(&context) {}

void geometry_update_task::set_range(std::int32_t start, std::int32_t count) {
    m_start = start;
    m_count = count;
}

void geometry_update_task::execute() {
    const auto& groups = m_scene->groups();
    // A range may cross groups: draw counts {4, 3} with start 3 and count 2 give item 3 of group 0
    // and item 0 of group 1.
    for_each_piece(m_scene->draw_counts(), m_start, m_count, [&](const range_piece& piece) {
        write_item_constants(*groups[static_cast<std::size_t>(piece.group)], *m_context,
                             piece.first, piece.count);
    });
}

} // namespace vyre::graphics::rendering
