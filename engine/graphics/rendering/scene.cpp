/*
 * Holds the groups of items and the constant, vertex and index memory they share, sized once from
 * the capacity. Groups are added first, then sorted and uploaded; after that each frame maps the
 * constant ring, settles the draw count of each group, writes the view, light and item constants,
 * and unmaps the ring, which also advances it. The parallel update hands the item constants to the
 * update tasks only when the ring could be mapped, and otherwise writes them on the calling
 * thread. m_groups and m_draw_counts run side by side, one count per group.
 */
#include "engine/graphics/rendering/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/run_batch.h"
#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/geometry_update_task.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/vertex_packing.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/vertex_buffer_array.h"

namespace vyre::graphics::rendering {
namespace {

// Bytes that check_capacity charges for each constant section, whatever the section really holds.
constexpr std::uint32_t section_granularity = 256;
// The camera blocks, the light constants and (at least) one light's depth constants.
constexpr std::int64_t shared_sections = 3 + 1 + 1;

int memory_bytes(float bytes, int capacity) {
    // The limit is 2^31, which a float holds exactly while the largest int it does not. The
    // negated test also rejects NaN, and it must precede the cast, since converting an
    // out-of-range float to int is undefined.
    if (!(bytes < 2147483648.0f)) {
        throw graphics_error(format_message("Stage capacity %1% needs more memory than a "
                                            "buffer array can address",
                                            capacity));
    }
    return static_cast<int>(bytes);
}

// NaN sorts first, as minus infinity would: a strict weak order even for NaN keys.
bool key_less(float a, float b) {
    const bool a_nan = std::isnan(a);
    const bool b_nan = std::isnan(b);
    if (a_nan || b_nan) return a_nan && !b_nan;
    return a < b;
}

} // namespace

// Capacity 16384 gives a constant ring of 10485760 bytes, a vertex array of 66584576 in chunks of
// 8388608, and an index array of 12484608 in chunks of 1572864. The vertex array grows fastest, at
// 4064 bytes per object, so it is the first to reach the limit of memory_bytes.
scene_memory_sizes scene_memory_for(int capacity) {
    if (capacity < 1) {
        throw graphics_error(format_message("Stage capacity %1% is not positive", capacity));
    }
    const float units = static_cast<float>(capacity);
    scene_memory_sizes sizes;
    sizes.constant_ring = memory_bytes(units / 65536.0f * 41943040.0f, capacity);
    sizes.vertex_array = memory_bytes(2.0f * units * 127.0f * 16.0f, capacity);
    sizes.vertex_chunk = memory_bytes(units / 16384.0f * 8388608.0f, capacity);
    sizes.index_array = memory_bytes(2.0f * units * 127.0f * 3.0f, capacity);
    sizes.index_chunk = memory_bytes(units / 16384.0f * 8388608.0f * 3.0f * 0.0625f, capacity);
    return sizes;
}

// m_thread_count is read through m_tools, and members are initialised in the order of their
// declaration, so m_tools has to stay declared before it.
scene::scene(device& owner, const globals& registry, int capacity)
    : m_immediate(owner.immediate_context()),
      m_platform(registered_platform(registry)),
      m_tools(&registered_service<concurrency_tools>(registry, "concurrency_tools")),
      m_thread_count(static_cast<int>(m_tools->thread_count())),
      m_capacity(capacity) {
    const scene_memory_sizes sizes = scene_memory_for(capacity);
    m_constant_ring = std::make_unique<constant_buffer_ring>(
        registry, owner, static_cast<std::uint32_t>(sizes.constant_ring));
    m_vertex_array = std::make_unique<vertex_buffer_array>(
        registry, owner, sizes.vertex_array, bind_flags::vertex_buffer, false,
        static_cast<int>(render_vertex_bytes), sizes.vertex_chunk);
    m_index_array = std::make_unique<vertex_buffer_array>(
        registry, owner, sizes.index_array, bind_flags::index_buffer, false,
        static_cast<int>(sizeof(std::uint16_t)), sizes.index_chunk);
}

scene::~scene() = default;

// The group must already hold its items: their number is added to m_item_count here and not looked
// at again.
void scene::add_geometry_group(std::shared_ptr<geometry_group> group) {
    m_item_count += static_cast<int>(group->items().size());
    m_groups.push_back(std::move(group));
    m_draw_counts.push_back(0);
}

// Sums in 64 bits, so that a scene far too large is still measured correctly and reported instead
// of wrapping round to a small size.
void scene::check_capacity() const {
    std::int64_t vertex_bytes = 0;
    std::int64_t index_bytes = 0;
    for (const auto& group : m_groups) {
        for (const auto& item : group->items()) {
            vertex_bytes += std::int64_t{item->vertex_count()} * std::int64_t{render_vertex_bytes};
            index_bytes += std::int64_t{item->index_count()} * std::int64_t{sizeof(std::uint16_t)};
        }
    }
    // 100 items need (100 + 5) * 256 = 26880 bytes of the ring.
    const std::int64_t ring_bytes = (m_item_count + shared_sections) * section_granularity;
    const scene_memory_sizes sizes = scene_memory_for(m_capacity);
    if (vertex_bytes > sizes.vertex_array || index_bytes > sizes.index_array ||
        ring_bytes > m_constant_ring->buffer_size()) {
        throw graphics_error(format_message(
            "Scene exceeds the stage capacity: %1% greebles for capacity %2%", m_item_count,
            m_capacity));
    }
}

void scene::upload_geometries(device& owner, device_context& context) {
    // Checked before anything is sorted or uploaded, so a scene that is too large fails with its
    // groups untouched.
    check_capacity();
    // The place a group gets here is the index that set_draw_counts passes to group_factor and
    // that levels are compared with; sorting later would change which groups a level draws and
    // would no longer match the binding entries.
    std::stable_sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) {
        return key_less(a->sort_key(), b->sort_key());
    });
    for (const auto& group : m_groups) {
        auto& items = group->items();
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return key_less(a->centre()[1], b->centre()[1]);
        });
        for (const auto& item : items) {
            item->upload(owner, context);
        }
    }
    m_index_array->create_buffers();
    m_vertex_array->create_buffers();
}

// A second call replaces the tasks instead of adding to them. run_update_tasks casts each entry
// back to geometry_update_task, so nothing else may be put in this list.
void scene::create_update_tasks() {
    m_exit_task = std::make_shared<exit_loop_task>(m_loop_flag);
    m_update_tasks.clear();
    for (int t = 0; t < m_thread_count; ++t) {
        m_update_tasks.push_back(std::make_shared<geometry_update_task>(*this, *m_immediate));
    }
}

int scene::draw_call_count(int sub_step, int level) const {
    std::vector<int> items;
    items.reserve(m_groups.size());
    for (const auto& group : m_groups) {
        items.push_back(static_cast<int>(group->items().size()));
    }
    // Without lights the count is made as if there were one: 100 drawn items then give (1 + 2) *
    // 100 = 300 calls.
    return rendering::draw_call_count(items, m_lights ? m_lights->light_count() : 1, sub_step,
                                      level);
}

int scene::drawn_item_count() const {
    int drawn = 0;
    for (const int count : m_draw_counts) drawn += count;
    return drawn;
}

// Has to run before the item constants are shared out, because run_update_tasks splits the sum of
// these counts.
void scene::set_draw_counts(int sub_step, int level) {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        geometry_group& group = *m_groups[i];
        const int factor = group_factor(static_cast<int>(i), sub_step, level);
        group.set_enabled(factor >= 1);
        group.set_draw_count(drawn_items(static_cast<int>(group.items().size()), factor));
        m_draw_counts[i] = group.draw_count();
    }
}

math::matrix4 scene::clip_to_world() const {
    return m_view->local_to_world() * m_view->inverse_projection();
}

bool scene::map_ring(device_context& context) {
    if (!m_constant_ring->has_buffers()) {
        return false;
    }
    m_constant_ring->map_current(context);
    return true;
}

// After this the buffer just written is the ring's previous one, which update_parallel relies on.
void scene::unmap_ring() {
    if (m_constant_ring->has_buffers()) {
        m_constant_ring->unmap_and_advance();
    }
}

// The order matters: the light is fitted to the view's matrices, so the view must have moved to
// this frame's time first, and both must be settled before their constants are written.
void scene::write_view_and_light_constants(device_context& context, float time) {
    m_view->update(time);
    m_lights->fit_to_view(clip_to_world());
    m_view->write_camera_constants(context);
    m_lights->write_light_constants(context);
}

void scene::write_item_constants_here(device_context& context, int level) {
    // Level 2 of 5 groups writes groups 0 to 2, and a level past the end writes all of them. A
    // negative level writes none; it is tested before the cast because -2 as std::size_t would be
    // huge and select every group.
    const std::size_t end = std::min<std::size_t>(m_groups.size(), level < 0 ? 0 : std::size_t(level) + 1);
    for (std::size_t i = 0; i < end; ++i) {
        write_item_constants(*m_groups[i], context, 0, -1);
    }
}

void scene::update(device_context& context, float time, int sub_step, int level) {
    map_ring(context);
    set_draw_counts(sub_step, level);
    write_view_and_light_constants(context, time);
    write_item_constants_here(context, level);
    unmap_ring();
}

void scene::update_parallel(device_context& context, float time, int sub_step, int level) {
    const bool ring_mapped = map_ring(context);
    set_draw_counts(sub_step, level);
    if (ring_mapped) {
        // Must return before unmap_ring below, as the tasks write into the mapped buffer.
        run_update_tasks();
    } else {
        // Own-buffer sections map through the context, which only this thread may use.
        write_item_constants_here(context, level);
    }
    write_view_and_light_constants(context, time);
    unmap_ring();
    if (ring_mapped) {
        // unmap_ring has already advanced the ring, so this frame's buffer is reached as the
        // previous one.
        context.finish_buffer_use(m_constant_ring->previous_buffer()->native());
    }
}

void scene::run_update_tasks() {
    if (m_update_tasks.empty()) {
        throw graphics_error("The scene's update tasks were not created");
    }
    // Uses this frame's draw counts, not the full item count, so the ranges must be set anew each
    // frame; ranges[t] belongs to task t.
    const std::vector<thread_range> ranges =
        split_range(drawn_item_count(), static_cast<int>(m_update_tasks.size()));
    for (std::size_t t = 0; t < m_update_tasks.size(); ++t) {
        auto& task = static_cast<geometry_update_task&>(*m_update_tasks[t]);
        rearm_before(task, m_exit_task);
        task.set_range(ranges[t].start, ranges[t].count);
    }
    concurrent::run_batch(*m_tools, m_update_tasks, m_loop_flag);
}

// Lights and view must both be set before an update, which dereferences them; draw_call_count
// alone allows for missing lights.
void scene::set_light_collection(std::shared_ptr<light_collection> lights) {
    m_lights = std::move(lights);
}

void scene::set_view(std::shared_ptr<camera_collection> view) { m_view = std::move(view); }

} // namespace vyre::graphics::rendering
