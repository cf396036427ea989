/*
 * Tests the two per-frame rings, one of parameter binding tables and one of constant buffers,
 * against a device that records its calls instead of drawing. Both rings take their slot count
 * from the registry and step through their slots, returning to 0 after the last. The constant ring
 * adds a strict cycle of map, then unmap and advance, and hands out sections of its buffers. Most
 * checks compare the recorded calls, so logs are cleared where earlier calls would get in the way.
 */
#include <gtest/gtest.h>

#include "engine/core/globals.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/platform.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics {
namespace {

using testing::recorded_call;
using testing::recording_device;
using testing::text;

class frame_rings : public ::testing::Test {
protected:
    explicit frame_rings(bool offsets = true) : device({offsets}) {
        // The registry is given pointers to members of this fixture, so a test that changes
        // ring_size.value affects the rings it builds afterwards.
        registry.set(&platform_value);
        registry.set(&ring_size);
        // Drops whatever the device recorded while it was set up, so that tests see the calls of
        // their own rings.
        device.log.clear();
    }

    testing::recording_context& context() {
        return static_cast<testing::recording_context&>(*device.immediate_context());
    }

    recording_device device;
    platform platform_value = platform::vulkan;
    constant_buffer_ring_size ring_size{3};
    globals registry;
};

TEST_F(frame_rings, the_platform_and_the_ring_size_are_registered_apart) {
    EXPECT_EQ(*registry.get<platform>(), platform::vulkan);
    EXPECT_EQ(registry.get<constant_buffer_ring_size>()->value, 3);
}

TEST_F(frame_rings, binding_ring_makes_and_destroys_one_table_per_slot_in_order) {
    // The value 77 is just a recognisable handle: it has to reappear in the recorded arguments of
    // each table's creation.
    const native_shading_program program{reinterpret_cast<void*>(77)};
    std::vector<recorded_call> created;
    {
        // The inner block ends the ring's life before the destroy calls are looked up.
        parameter_binding_ring ring(registry, device, 16, 9, program);
        created = device.log.named("create_parameter_binding_table");
        EXPECT_EQ(ring.size(), 3);
        EXPECT_EQ(ring.entry_count(), 16u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(created[i].arguments, "16 9 77 -> " + text(ring.table(i)));
        }
    }
    ASSERT_EQ(created.size(), 3u);
    const auto destroyed = device.log.named("destroy_parameter_binding_table");
    ASSERT_EQ(destroyed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The text after the arrow is the handle the creation returned, and the 3 skips the arrow
        // and its space. Comparing by index also fixes the order: tables are destroyed in the
        // order they were made.
        EXPECT_EQ(destroyed[i].arguments,
                  created[i].arguments.substr(created[i].arguments.find("-> ") + 3));
    }
}

TEST_F(frame_rings, binding_ring_advances_around_its_slots) {
    parameter_binding_ring ring(registry, device, 1, 2, {});
    std::vector<int> seen;
    // Four frames on three slots, one more than the ring holds, so the return to slot 0 is seen.
    for (int frame = 0; frame < 4; ++frame) {
        seen.push_back(ring.current_index());
        EXPECT_EQ(ring.current_table(), ring.table(ring.current_index()));
        ring.advance();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(frame_rings, rings_need_a_registered_size_of_at_least_one) {
    // A size that was not registered and a size of 0 are separate cases, and both must stop the
    // constructor.
    globals empty;
    EXPECT_THROW(parameter_binding_ring(empty, device, 1, 2, {}), graphics_error);
    EXPECT_THROW(constant_buffer_ring(empty, device, 1024), graphics_error);
    ring_size.value = 0;
    EXPECT_THROW(parameter_binding_ring(registry, device, 1, 2, {}), graphics_error);
    EXPECT_THROW(constant_buffer_ring(registry, device, 1024), graphics_error);
}

TEST_F(frame_rings, constant_ring_makes_one_dynamic_constant_buffer_per_slot) {
    constant_buffer_ring ring(registry, device, 1024);
    EXPECT_TRUE(ring.has_buffers());
    const auto created = device.log.named("create_buffer");
    ASSERT_EQ(created.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(created[i].arguments, "1024 2 4 0 16 - -> " + text(ring.buffer(i)->native()));
    }
    // Three slots of 1024 bytes each are accounted for, 3072 in all, and releasing them has to
    // bring the figure back to 0.
    EXPECT_EQ(device.memory_statistics().record(resource_type::buffer).current_bytes, 3072u);

    ring.release_buffers();
    EXPECT_FALSE(ring.has_buffers());
    EXPECT_EQ(device.log.named("destroy_buffer").size(), 3u);
    EXPECT_EQ(device.memory_statistics().record(resource_type::buffer).current_bytes, 0u);
}

TEST_F(frame_rings, constant_ring_maps_each_slot_in_turn) {
    constant_buffer_ring ring(registry, device, 512);
    // Pairs of current and previous slot. Before the first advance there is no earlier frame, so
    // both are 0; after that, previous trails by one and goes through the wrap as (0, 2).
    const std::pair<int, int> expected[] = {{0, 0}, {1, 0}, {2, 1}, {0, 2}, {1, 0}};
    for (const auto& [current, previous] : expected) {
        SCOPED_TRACE(current);
        EXPECT_EQ(ring.current_index(), current);
        EXPECT_EQ(ring.previous_index(), previous);
        // Taken before the cycle, because current_buffer() refers to the next slot once the ring
        // has advanced.
        const std::string buffer = text(ring.current_buffer()->native());
        context().log.clear();

        ring.map_current(context());
        EXPECT_NE(ring.mapped_base(), nullptr);
        ring.unmap_and_advance();

        EXPECT_EQ(ring.mapped_base(), nullptr);
        EXPECT_EQ(context().log.calls(),
                  (std::vector<recorded_call>{{"map", buffer + " 0 4 0 512 0"},
                                              {"unmap", buffer + " 0"}}));
    }
    EXPECT_EQ(ring.previous_buffer(), ring.buffer(1));  // after five cycles: (2, 1)
}

TEST_F(frame_rings, constant_ring_rejects_a_double_map_and_an_unmatched_unmap) {
    constant_buffer_ring ring(registry, device, 512);
    EXPECT_THROW(ring.unmap_and_advance(), graphics_error);
    ring.map_current(context());
    EXPECT_THROW(ring.map_current(context()), graphics_error);
    ring.unmap_and_advance();
    // One completed cycle leaves the index at 1, so neither the early unmap nor the refused second
    // map moved the ring. The first mapping also survived the refusal, or the unmap above would
    // have thrown.
    EXPECT_EQ(ring.current_index(), 1);
}

TEST_F(frame_rings, the_mapping_context_unmaps) {
    constant_buffer_ring ring(registry, device, 512);
    auto deferred = device.create_device_context();
    auto& recording = static_cast<testing::recording_context&>(*deferred);
    ring.map_current(recording);
    // No context is passed here: the ring keeps the one it was mapped with. The immediate
    // context's empty log shows that it was not used instead.
    ring.unmap_and_advance();
    EXPECT_EQ(recording.log.names(), (std::vector<std::string>{"map", "unmap"}));
    EXPECT_TRUE(context().log.calls().empty());
}

TEST_F(frame_rings, sections_take_whole_256_byte_steps_until_the_buffer_is_full) {
    constant_buffer_ring ring(registry, device, 1024);
    // Sizes round up to 256, and a size of 0 still uses a step: the offsets run 0, 256, 512, 768,
    // and then the 1024 bytes are used up.
    EXPECT_EQ(ring.allocate(128), 0u);
    EXPECT_EQ(ring.allocate(1), 256u);
    EXPECT_EQ(ring.allocate(0), 512u);
    EXPECT_EQ(ring.allocate(256), 768u);
    EXPECT_THROW(ring.allocate(1), graphics_error);

    constant_buffer_ring fresh(registry, device, 1024);
    EXPECT_THROW(fresh.allocate(1025), graphics_error);
    // Rounding this size up in 32 bits would wrap to 0 and look as if it fitted, so the check has
    // to hold against overflow.
    EXPECT_THROW(fresh.allocate(0xFFFFFFFF), graphics_error);
    // Offset 0 shows that the two refused requests took no space, and that a section may fill the
    // buffer exactly.
    EXPECT_EQ(fresh.allocate(1024), 0u);
}

class frame_rings_without_offsets : public frame_rings {
protected:
    frame_rings_without_offsets() : frame_rings(false) {}
};

TEST_F(frame_rings_without_offsets, constant_ring_holds_no_buffers) {
    constant_buffer_ring ring(registry, device, 1024);
    EXPECT_FALSE(ring.has_buffers());
    // Releasing with no buffers is allowed and reaches the device with no call, while allocating
    // or mapping is an error.
    ring.release_buffers();
    EXPECT_TRUE(device.log.calls().empty());
    EXPECT_THROW(ring.allocate(16), graphics_error);
    EXPECT_THROW(ring.map_current(context()), graphics_error);
    EXPECT_TRUE(context().log.calls().empty());
}

TEST_F(frame_rings, a_ring_of_one_slot_keeps_previous_equal_to_current) {
    ring_size.value = 1;
    constant_buffer_ring ring(registry, device, 256);
    ring.map_current(context());
    ring.unmap_and_advance();
    // With one slot, advancing from 0 wraps straight back to 0, so both indices name the same
    // buffer.
    EXPECT_EQ(ring.current_index(), 0);
    EXPECT_EQ(ring.previous_index(), 0);
}

} // namespace
} // namespace vyre::graphics
