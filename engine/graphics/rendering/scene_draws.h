#pragma once
// What the colour and depth passes share: the per-item binding of every ring slot, the
// pipeline presets of the scene programs, and the walks over the frame's drawn items.
#include <functional>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/rendering/draw_counts.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/scene.h"

namespace vyre::graphics {
class device;
class device_context;
class input_layout;
class parameter_binding_ring;
class resource_factory;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

// For every slot of the ring: updates the scene with every group drawn whole (so that each
// item's constant section lies in the constant slot that pairs with this binding slot),
// calls `bind_entries` with the slot's table between begin and end of the binding, then
// advances the ring. Groups past any fixed level would keep another slot's buffer.
void bind_every_ring_slot(device& owner, parameter_binding_ring& ring, scene& target,
                          const std::function<void(native_parameter_binding_table)>& bind_entries);

// The first rasterizer, depth-stencil and blend presets, a triangle list, the program and
// its input layout.
void set_scene_pipeline(device_context& context, resource_factory& factory,
                        native_shading_program program, input_layout* layout);

// Visits every item of the range (start, count) of the frame's drawn items as (geometry,
// binding index).
template <typename Visit>
void for_each_drawn_item(const scene& drawn, int start, int count, Visit&& visit) {
    const auto& groups = drawn.groups();
    for_each_piece(drawn.draw_counts(), start, count, [&](const range_piece& piece) {
        const auto& items = groups[static_cast<std::size_t>(piece.group)]->items();
        for (int i = 0; i < piece.count; ++i) {
            visit(*items[static_cast<std::size_t>(piece.first + i)], piece.binding_index + i);
        }
    });
}

// Visits every drawn item as (geometry, binding index) where a binding index counts all
// items of earlier groups, drawn or not: the single-threaded passes' numbering.
template <typename Visit>
void for_each_drawn_item_of_all(const scene& drawn, Visit&& visit) {
    int before = 0;
    for (const auto& group : drawn.groups()) {
        if (group->enabled()) {
            for (int k = 0; k < group->draw_count(); ++k) {
                visit(*group->items()[static_cast<std::size_t>(k)], before + k);
            }
        }
        before += static_cast<int>(group->items().size());
    }
}

} // namespace vyre::graphics::rendering
