// Memory types, buffer usages, the texture arena and buffer updates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "engine/graphics/vulkan/native_memory_utility.h"
#include "engine/graphics/vulkan/texture_arena.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;
using testing::vulkan_error_text;

constexpr VkMemoryPropertyFlags local = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
constexpr VkMemoryPropertyFlags visible =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

TEST(vulkan_memory_types, first_allowed_type_with_every_wanted_flag) {
    VkPhysicalDeviceMemoryProperties properties{};
    properties.memoryTypeCount = 3;
    properties.memoryTypes[0].propertyFlags = local;
    properties.memoryTypes[1].propertyFlags = visible;
    properties.memoryTypes[2].propertyFlags = local | visible;
    EXPECT_EQ(find_memory_type_index(properties, visible, 0b111), 1u);
    EXPECT_EQ(find_memory_type_index(properties, local, 0b110), 2u);
    EXPECT_EQ(find_memory_type_index(properties, local, 0b111), 0u);
    EXPECT_THAT(vulkan_error_text([&] {
                    find_memory_type_index(properties, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 0b001);
                }),
                HasSubstr("Invalid memory type value!"));
}

TEST(vulkan_buffer_usage, bind_flags_and_the_transfer_bits) {
    EXPECT_EQ(native_buffer_usage(1), 0x80u | 0x2u);
    EXPECT_EQ(native_buffer_usage(2), 0x40u | 0x2u);
    EXPECT_EQ(native_buffer_usage(4), 0x10u | 0x2u);
    EXPECT_EQ(native_buffer_usage(0), 0x1u | 0x2u);
    EXPECT_EQ(native_buffer_usage(1 | 2), 0x80u | 0x40u | 0x2u);
    EXPECT_THAT(vulkan_error_text([] { native_buffer_usage(8); }),
                HasSubstr("Unknown bind flag for Vulkan buffer"));
}

TEST(vulkan_buffer_usage, resource_usage_to_memory_properties) {
    EXPECT_EQ(native_property_flags(resource_usage::default_usage), local);
    // Immutable buffers get their data through a mapping.
    EXPECT_EQ(native_property_flags(resource_usage::immutable), visible);
    EXPECT_EQ(native_property_flags(resource_usage::dynamic), visible);
    EXPECT_EQ(native_property_flags(resource_usage::staging_read), visible);
    EXPECT_EQ(native_property_flags(resource_usage::staging_read_write), visible);
    EXPECT_THAT(vulkan_error_text([] { native_property_flags(static_cast<resource_usage>(5)); }),
                HasSubstr("Unknown usage for Vulkan buffer"));
}

TEST(vulkan_texture_arena, size_follows_the_swap_chain) {
    EXPECT_EQ(texture_arena::size_for(320, 240), 76726272u);
    EXPECT_EQ(texture_arena::size_for(1920, 1080), 108675072u);
}

TEST(vulkan_texture_arena, placement_rounds_to_each_alignment) {
    texture_arena arena(1 << 20);
    EXPECT_EQ(arena.place(1000, 256), 0u);
    EXPECT_EQ(arena.place(1000, 256), 1024u);
    EXPECT_EQ(arena.offset(), 2048u);
    EXPECT_EQ(arena.place(1000, 4096), 4096u);
}

TEST(vulkan_texture_arena, an_image_past_the_end_throws) {
    texture_arena arena(4096);
    arena.place(3000, 256);
    EXPECT_THAT(vulkan_error_text([&] { arena.place(1025, 256); }),
                HasSubstr("Texture arena exhausted (offset 3072, size 1025, arena 4096)"));
    // A failed placement takes nothing; an exact fit still works.
    EXPECT_EQ(arena.place(1024, 1024), 3072u);
    EXPECT_THAT(vulkan_error_text([&] { arena.place(1, 1); }), HasSubstr("Texture arena exhausted"));
}

TEST(vulkan_texture_arena, rewind_stops_at_the_highest_live_image) {
    testing::log_capture log;
    texture_arena arena(1 << 20);
    const std::uint64_t survivor = arena.place(1000, 256);
    const std::uint64_t stage_image = arena.place(5000, 256);
    arena.release(stage_image);
    arena.rewind();
    EXPECT_EQ(arena.offset(), 1024u);
    EXPECT_THAT(log.messages(), ::testing::Contains(HasSubstr("1 images still live")));
    // The next image lands after the survivor, not on it.
    EXPECT_EQ(arena.place(100, 256), 1024u);
    arena.release(survivor);
    arena.release(1024);
    arena.rewind();
    EXPECT_EQ(arena.offset(), 0u);
}

class vulkan_memory_test : public testing::validated_test {
protected:
    memory_utility_setup setup(std::uint64_t arena_size) const {
        memory_utility_setup result;
        result.device = vulkan.device();
        result.physical_device = vulkan.handles().physical_device;
        result.queue = vulkan.handles().queue;
        result.queue_family = vulkan.handles().queue_family;
        result.arena_size = arena_size;
        return result;
    }
    std::vector<std::uint8_t> contents(const vulkan_buffer& buffer) {
        std::vector<std::uint8_t> bytes(buffer.size);
        void* mapped = nullptr;
        VYRE_VK_CHECK(vkMapMemory(vulkan.device(), buffer.memory, 0, buffer.size, 0, &mapped));
        std::memcpy(bytes.data(), mapped, bytes.size());
        vkUnmapMemory(vulkan.device(), buffer.memory);
        return bytes;
    }

    testing::vulkan_environment vulkan;
};

TEST_F(vulkan_memory_test, segment_update_reaches_the_buffer) {
    native_memory_utility memory(setup(1 << 20));

    const std::vector<std::uint8_t> zeros(1024, 0);
    buffer_desc desc;
    desc.byte_size = 1024;
    desc.bind_flags = bind_flags::vertex_buffer;
    subresource_data initial;
    initial.data = zeros.data();
    vulkan_buffer buffer = memory.create_buffer(desc, &initial);

    std::vector<std::uint8_t> segment(256);
    std::iota(segment.begin(), segment.end(), std::uint8_t{1});
    memory.set_buffer_segment(buffer, 64, segment.size(), segment.data());
    // A second update before the first is collected gets a batch of its own.
    memory.set_buffer_segment(buffer, 0, 4, segment.data());
    memory.collect_uploads(true);

    const std::vector<std::uint8_t> bytes = contents(buffer);
    EXPECT_TRUE(std::equal(segment.begin(), segment.begin() + 4, bytes.begin()));
    EXPECT_TRUE(std::all_of(bytes.begin() + 4, bytes.begin() + 64, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(segment.begin(), segment.end(), bytes.begin() + 64));
    EXPECT_TRUE(std::all_of(bytes.begin() + 320, bytes.end(), [](auto b) { return b == 0; }));
    memory.destroy_buffer(buffer);
    EXPECT_EQ(memory.allocation_count(), 0u);
}

TEST_F(vulkan_memory_test, segment_outside_the_buffer_is_refused) {
    native_memory_utility memory(setup(1 << 20));
    buffer_desc desc;
    desc.byte_size = 256;
    desc.bind_flags = bind_flags::constant_buffer;
    vulkan_buffer buffer = memory.create_buffer(desc, nullptr);
    const std::vector<std::uint8_t> data(64);
    EXPECT_THAT(vulkan_error_text([&] { memory.set_buffer_segment(buffer, 224, 64, data.data()); }),
                HasSubstr("Buffer segment lies outside the buffer"));
    memory.destroy_buffer(buffer);
}

TEST_F(vulkan_memory_test, images_share_the_arena_and_survivors_are_kept) {
    native_memory_utility memory(setup(1 << 20));
    texture_desc desc;
    desc.width = 128;
    desc.height = 128;
    desc.format = 28;
    desc.bind_flags = bind_flags::shader_resource;
    vulkan_texture kept = memory.create_texture(image_description(desc));
    vulkan_texture dropped = memory.create_texture(image_description(desc));
    EXPECT_EQ(*kept.arena_offset, 0u);
    EXPECT_GE(*dropped.arena_offset, 128u * 128u * 4u);
    EXPECT_EQ(memory.allocation_count(), 1u);
    memory.destroy_texture(dropped);
    memory.rewind_arena();
    EXPECT_GE(memory.arena().offset(), 128u * 128u * 4u);

    desc.width = 1024;
    desc.height = 1024;
    EXPECT_THAT(vulkan_error_text([&] { memory.create_texture(image_description(desc)); }),
                HasSubstr("Texture arena exhausted"));
    memory.destroy_texture(kept);
}

} // namespace
} // namespace vyre::graphics::vulkan
