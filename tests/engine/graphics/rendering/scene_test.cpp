/*
 * Checks how a scene sizes its memory, orders its groups and items, counts its draw calls and
 * spreads the constant writes of a frame over threads. The scenes run on a recording device, so
 * bytes written to a buffer can be read back and compared. A growth position, given as sub-step
 * and level, selects how many items are drawn, and the tests pin that mapping with numbers. Update
 * tasks are created once per scene and then run again for each further update.
 */
#include "engine/graphics/rendering/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/concurrent/run_batch.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/geometry_update_task.h"
#include "engine/graphics/rendering/parameter_bridge.h"
#include "engine/graphics/vertex_buffer_array.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

using testing::build_test_scene;
using testing::render_services;
using testing::test_scene_options;

// All sizes are linear in the capacity: per greeble 640 bytes of constants, 4064 of vertices and
// 762 of indices, with chunks of 512 and 96 bytes per greeble. Thus 65536 * 640 = 41943040 and
// 2048 * 640 = 1310720.
TEST(scene_memory, is_sized_from_the_capacity) {
    const scene_memory_sizes full = scene_memory_for(65536);
    EXPECT_EQ(full.constant_ring, 41943040);
    EXPECT_EQ(full.vertex_array, 266338304);
    EXPECT_EQ(full.vertex_chunk, 33554432);
    EXPECT_EQ(full.index_array, 49938432);
    EXPECT_EQ(full.index_chunk, 6291456);
    const scene_memory_sizes small = scene_memory_for(2048);
    EXPECT_EQ(small.constant_ring, 1310720);
    EXPECT_EQ(small.vertex_array, 8323072);
    EXPECT_EQ(small.vertex_chunk, 1048576);
    EXPECT_EQ(small.index_array, 1560576);
    EXPECT_EQ(small.index_chunk, 196608);
    // The array is no whole multiple of its chunk: 266338304 / 33554432 is about 7.94, which gives
    // eight buffers.
    EXPECT_EQ(vertex_buffer_array_layout(full.vertex_array, full.vertex_chunk).size(), 8u);
    // Seven full index chunks take 7 * 6291456 = 44040192, so the last buffer holds the remaining
    // 49938432 - 44040192 = 5898240 bytes.
    EXPECT_EQ(vertex_buffer_array_layout(full.index_array, full.index_chunk).back(), 5898240);
}

TEST(scene_memory, rejects_capacities_it_cannot_address) {
    EXPECT_THROW(scene_memory_for(0), graphics_error);
    EXPECT_THROW(scene_memory_for(-5), graphics_error);
    EXPECT_THROW(scene_memory_for(1 << 30), graphics_error);
}

// gtest builds a new fixture for each test, so no recorded state carries over between tests. The
// device is a member and therefore outlives the services and scenes that the test bodies create on
// it.
class fake_scene : public ::testing::Test {
protected:
    graphics::testing::recording_device device;
};

TEST_F(fake_scene, counts_the_draw_calls_of_a_growth_position) {
    render_services services(device, platform::directx11, 1, 2);
    const auto made = build_test_scene(device, services, {{10, 16, 7}});
    EXPECT_EQ(made.drawn->item_count(), 33);
    // The level counts whole groups and the sub-step counts items of the group after them; each
    // drawn item costs three draw calls here. Level 1 alone draws the first group, 3 * 10 = 30.
    EXPECT_EQ(made.drawn->draw_call_count(0, 1), 30);
    EXPECT_EQ(made.drawn->draw_call_count(8, 1), 3 * (10 + 8));
    // A level past the last group is clamped to the whole scene: 3 * 33 = 99.
    EXPECT_EQ(made.drawn->draw_call_count(0, 7), 99);
}

TEST_F(fake_scene, a_scene_beyond_its_capacity_names_the_cause) {
    render_services services(device, platform::directx11, 1, 2);
    // The error is caught by hand because the test compares its text, not just its type. The 192
    // in the message is the sum of both groups.
    try {
        test_scene_options options;
        options.group_sizes = {96, 96};
        options.capacity = 64;
        build_test_scene(device, services, options);
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_STREQ(error.what(), "Scene exceeds the stage capacity: 192 greebles for capacity 64");
    }
}

// Builds a visibility that has a single sample, true at the given time. That time is what the
// sorting test uses to tell its groups apart.
parameter<bool> visible_from(float time) {
    auto steps = std::make_shared<scenestore::non_uniform_sample_sequence_value_source<bool>>();
    steps->set_samples({{time, true}});
    return parameter<bool>(std::make_shared<parameter_node>(make_parameter_source(steps)));
}

TEST_F(fake_scene, sorts_groups_by_key_and_items_by_height_stably_with_nan_first) {
    render_services services(device, platform::directx11, 1, 2);
    scene drawn(device, services.registry, 64);
    const auto texture = create_random_colour_textures(device)[0];
    const float vertex[8 * 4] = {};
    const std::uint16_t indices[6] = {0, 1, 3, 3, 1, 2};
    // Geometry of four zeroed vertices is enough, since only the y of the position differs between
    // items and serves as the sort height.
    const auto item = [&](float height) {
        return std::make_shared<geometry>(drawn, vertex, 4, indices, 6, vector3{0, height, 0},
                                          texture, texture, math::matrix4::identity(),
                                          math::matrix4::identity());
    };
    auto later = std::make_shared<geometry_group>(visible_from(2.0f), false, "later");
    auto first_default = std::make_shared<geometry_group>(parameter<bool>(), false, "a");
    auto second_default = std::make_shared<geometry_group>(parameter<bool>(), false, "b");
    auto early = std::make_shared<geometry_group>(visible_from(0.5f), false, "early");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // This list stays in creation order, because the group receives a copy. The expectations below
    // can therefore index it after the group's own list has been sorted.
    std::vector<std::shared_ptr<geometry>> items = {item(3), item(nan), item(-1), item(3), item(nan)};
    later->items() = items;
    for (const auto& group : {later, first_default, second_default, early}) {
        if (group->items().empty()) group->items().push_back(item(0));
        drawn.add_geometry_group(group);
    }
    // The ring is mapped before the upload and advanced after it, the same bracket that
    // build_test_scene uses.
    drawn.constant_ring().map_current(*device.immediate_context());
    drawn.upload_geometries(device, *device.immediate_context());
    drawn.constant_ring().unmap_and_advance();
    // Groups without a visibility source come first, in the order they were added, followed by the
    // others by time: 0.5 and then 2.0. Pointers are compared, so a swap of the two equal groups
    // would show.
    EXPECT_EQ(drawn.groups(),
              (std::vector<std::shared_ptr<geometry_group>>{first_default, second_default, early,
                                                            later}));
    // Heights 3, nan, -1, 3, nan end up as nan, nan, -1, 3, 3. Items 1 and 4, and likewise 0 and
    // 3, keep their relative order.
    EXPECT_EQ(later->items(), (std::vector<std::shared_ptr<geometry>>{items[1], items[4], items[2],
                                                                      items[0], items[3]}));
}

// Every drawn item's section of the written ring slot holds its constants; every other item's
// section keeps what was there.
TEST_F(fake_scene, update_tasks_write_exactly_the_drawn_items) {
    struct growth {
        int sub_step, level, drawn;
    };
    // One thread leaves nothing to divide, while eight threads have to share as few as five items.
    for (const int threads : {1, 3, 8}) {
        render_services services(device, platform::directx11, threads, 2);
        test_scene_options options;
        options.group_sizes = {5, 995, 200};
        options.capacity = 1024;
        const auto made = build_test_scene(device, services, options);
        scene& drawn = *made.drawn;
        drawn.create_update_tasks();
        // With groups of 5, 995 and 200, level 1 draws the first group and level 2 draws 5 + 995 =
        // 1000 items.
        for (const growth g : {growth{0, 0, 0}, growth{0, 1, 5}, growth{0, 2, 1000}}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, " << g.drawn << " drawn");
            // The slot is looked up before the update runs, so the checks keep reading this buffer
            // even if the ring's index changes.
            constant_buffer_ring& ring = drawn.constant_ring();
            std::vector<unsigned char>& memory =
                *device.buffer_bytes(ring.buffer(ring.current_index())->native());
            // A known fill makes untouched sections recognisable, and it is renewed for each
            // growth position because an earlier one may have written the same slot.
            std::fill(memory.begin(), memory.end(), 0xA5);
            drawn.update_parallel(*device.immediate_context(), 0.0f, g.sub_step, g.level);
            EXPECT_EQ(drawn.drawn_item_count(), g.drawn);
            // Counts across group borders in the scene's own group order, which is the order in
            // which items become drawn.
            int index = 0;
            for (const auto& group : drawn.groups()) {
                for (const auto& item : group->items()) {
                    const unsigned char* section = memory.data() + item->constants().ring_offset();
                    const bool written = std::memcmp(section, item->constant_image().data(),
                                                     geometry_constants_bytes) == 0;
                    // Checks both directions at once: a drawn item with a stale section fails, and
                    // so does an undrawn item that was written.
                    ASSERT_EQ(written, index < g.drawn) << "item " << index;
                    if (!written) {
                        ASSERT_EQ(section[0], 0xA5) << "item " << index;
                    }
                    ++index;
                }
            }
        }
    }
}

TEST_F(fake_scene, re_arming_leaves_the_exit_task_waiting_for_every_update_task) {
    render_services services(device, platform::directx11, 3, 2);
    const auto made = build_test_scene(device, services);
    scene& drawn = *made.drawn;
    drawn.create_update_tasks();
    bool loop = true;
    // The task is built over the same loop variable that run_batch receives below.
    const auto exit = std::make_shared<exit_loop_task>(loop);
    EXPECT_TRUE(exit->has_thread_affinity());
    EXPECT_EQ(exit->thread_index(), 0u);
    for (int frame = 0; frame < 3; ++frame) {
        // Each update task has to be armed again before every batch, since running it uses up its
        // link to the exit task.
        for (const auto& task : drawn.update_tasks()) {
            rearm_before(*task, exit);
        }
        // Three threads give three update tasks, and the exit task waits for one completion from
        // each.
        EXPECT_EQ(exit->pending_count(), 3);
        concurrent::run_batch(*services.tools, drawn.update_tasks(), loop);
        EXPECT_EQ(exit->pending_count(), 0);
        // The flag has to be true again after the batch, or the next frame could not use it to run
        // another.
        EXPECT_TRUE(loop);
    }
}

} // namespace
} // namespace vyre::graphics::rendering
