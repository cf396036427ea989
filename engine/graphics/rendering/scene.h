#pragma once
// The GPU-side scene the renderer draws: the greeble geometries in groups (levels), the
// vertex, index and constant memory they share, the view and the lights. Every frame the
// update decides how many items of each level are drawn at the growth position and writes
// the drawn items' constants, on the calling thread or spread over update tasks.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math_matrix.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/draw_counts.h"
#include "engine/graphics/rendering/exit_loop_task.h"

namespace vyre {
class globals;
}

namespace vyre::graphics {
class concurrency_tools;
class constant_buffer_ring;
class device;
class device_context;
class vertex_buffer_array;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class camera_collection;
class geometry_group;
class geometry_update_task;
class light_collection;

// The memory of a stage of `capacity` objects, in bytes (f32 products, truncated).
struct scene_memory_sizes {
    int constant_ring = 0;
    int vertex_array = 0;
    int vertex_chunk = 0;
    int index_array = 0;
    int index_chunk = 0;
};
// Throws graphics_error for a capacity below 1 or one whose memory exceeds an int.
scene_memory_sizes scene_memory_for(int capacity);

class scene {
public:
    // Needs the platform, the constant-buffer ring size and concurrency_tools registered.
    scene(device& owner, const globals& registry, int capacity);
    ~scene();
    scene(const scene&) = delete;
    scene& operator=(const scene&) = delete;

    void add_geometry_group(std::shared_ptr<geometry_group> group);
    // Sorts the groups by key and each group's items by centre height (both stable, NaN
    // first), uploads every geometry, then makes the arrays' GPU buffers. Throws
    // graphics_error when the items cannot fit the stage's memory.
    void upload_geometries(device& owner, device_context& context);
    // One update task per thread and the exit task that ends their batch.
    void create_update_tasks();

    // The draw calls a frame at this growth position issues: (lights + 2) x drawn items.
    int draw_call_count(int sub_step, int level) const;
    // The frame's update on the calling thread.
    void update(device_context& context, float time, int sub_step, int level);
    // The same, with the item constants written by the update tasks when the ring maps one
    // buffer per frame. A task's failure propagates.
    void update_parallel(device_context& context, float time, int sub_step, int level);

    void set_light_collection(std::shared_ptr<light_collection> lights);
    void set_view(std::shared_ptr<camera_collection> view);
    light_collection& lights() const { return *m_lights; }
    camera_collection& view() const { return *m_view; }
    // The view's local_to_world x its inverse projection.
    math::matrix4 clip_to_world() const;

    constant_buffer_ring& constant_ring() { return *m_constant_ring; }
    vertex_buffer_array& vertex_array() { return *m_vertex_array; }
    vertex_buffer_array& index_array() { return *m_index_array; }
    const std::vector<std::shared_ptr<geometry_group>>& groups() const { return m_groups; }
    // Items of all groups; an item's binding index is its place in the groups' order.
    int item_count() const { return m_item_count; }
    // The current frame's draw count of each group, in group order.
    std::span<const int> draw_counts() const { return m_draw_counts; }
    // Items drawn in the current frame (the enabled groups' draw counts).
    int drawn_item_count() const;
    int thread_count() const { return m_thread_count; }
    graphics::platform platform() const { return m_platform; }
    const std::vector<std::shared_ptr<concurrent::dispatching_task>>& update_tasks() const {
        return m_update_tasks;
    }
    const std::shared_ptr<exit_loop_task>& exit_task() const { return m_exit_task; }

private:
    void check_capacity() const;
    void set_draw_counts(int sub_step, int level);
    void write_view_and_light_constants(device_context& context, float time);
    void write_item_constants_here(device_context& context, int level);
    void run_update_tasks();
    bool map_ring(device_context& context);
    void unmap_ring();

    device_context* m_immediate;
    std::unique_ptr<constant_buffer_ring> m_constant_ring;
    std::unique_ptr<vertex_buffer_array> m_vertex_array;
    std::unique_ptr<vertex_buffer_array> m_index_array;
    std::vector<std::shared_ptr<geometry_group>> m_groups;
    std::vector<int> m_draw_counts;
    std::shared_ptr<light_collection> m_lights;
    std::shared_ptr<camera_collection> m_view;
    std::vector<std::shared_ptr<concurrent::dispatching_task>> m_update_tasks;
    graphics::platform m_platform;
    concurrency_tools* m_tools;
    std::shared_ptr<exit_loop_task> m_exit_task;
    bool m_loop_flag = true;
    int m_thread_count;
    int m_capacity;
    int m_item_count = 0;
};

} // namespace vyre::graphics::rendering
