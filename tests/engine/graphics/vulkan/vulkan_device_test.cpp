// The Vulkan device on lavapipe under validation: its lifetime, framebuffers, textures and
// views.
#include <cstring>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/device_context.h"
#include "engine/graphics/view_descs.h"
#include "engine/graphics/vulkan/framebuffer_cache.h"
#include "engine/graphics/vulkan/native_memory_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;
using testing::native_texture_of;

// Describes a single-sampled 2D texture with one layer. Tests that need an array change array_size
// on the result.
texture_desc texture_of(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                        std::uint32_t bind, std::uint32_t mips = 1) {
    texture_desc desc;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mip_levels = mips;
    desc.array_size = 1;
    desc.format = format;
    desc.sample_count = 1;
    desc.bind_flags = bind;
    return desc;
}

using device_lifetime = testing::validated_test;

// Twice in one process: instance, debug callback and GLSL process all come back cleanly,
// and the teardown's reports reach the log rather than standard output.
TEST_F(device_lifetime, initialises_and_destroys_twice_without_leaks_or_stdout) {
    // This suite does not derive from device_test, because it controls the device's lifetime
    // itself, so each test repeats the display check and the choice of lavapipe.
    if (!testing::display_available()) GTEST_SKIP() << "No X display";
    testing::use_lavapipe();
    win32::xcb_window window(160, 120);
    // One window serves both rounds, while the device is created and destroyed inside the inner
    // block. Its destructor thus runs before the captured output is read, and anything printed
    // during teardown is caught too.
    for (int round = 0; round < 2; ++round) {
        ::testing::internal::CaptureStdout();
        {
            vulkan_device device(nullptr, true, 2);
            device.initialize(window.handle(), 160, 120, 3);
            EXPECT_EQ(device.vendor_name(), "Unknown vendor with id: 65541");
            EXPECT_FALSE(device.uses_secondary_command_buffers());
            EXPECT_FALSE(device.immediate_context()->uses_secondary_command_buffers());
            EXPECT_EQ(device.feature_level()->back_buffer_format(), 87u);
            EXPECT_EQ(device.swapchain().extent().width, 160u);
            // A texture left alive is the device's to free.
            device.create_texture(texture_of(4, 4, 28, 8), nullptr);
        }
        // Fetching the output also ends the capture, which lets the next round start a new one.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    }
    // Checked once both devices are gone. The identifier belongs to the validation rule that a
    // device's child objects must be destroyed before the device, which the texture left alive
    // above would break if the device did not free it.
    for (const std::string& message : log.messages()) {
        EXPECT_THAT(message, ::testing::Not(HasSubstr("VUID-vkDestroyDevice-device-00378")));
    }
}

TEST_F(device_lifetime, mode_one_uses_secondary_command_buffers_on_lavapipe) {
    if (!testing::display_available()) GTEST_SKIP() << "No X display";
    testing::use_lavapipe();
    win32::xcb_window window(64, 64);
    // The third argument is the mode: 1 turns secondary command buffers on here, while 2 in the
    // test above leaves them off.
    vulkan_device device(nullptr, true, 1);
    device.initialize(window.handle(), 64, 64, 3);
    EXPECT_TRUE(device.uses_secondary_command_buffers());
    EXPECT_TRUE(device.immediate_context()->uses_secondary_command_buffers());
    // A second initialise on a live device is refused with an exception rather than replacing what
    // the first one set up.
    EXPECT_THROW(device.initialize(window.handle(), 64, 64, 3), vulkan_error);
}

// Helpers for attachments without initial data. The tests destroy the views and textures they
// make, since several of them compare cache or arena counts.
class device_objects : public testing::device_test {
protected:
    // The default format is one the render passes accept; a test below passes 28 to get a refusal.
    native_texture colour_texture(std::uint32_t width, std::uint32_t height,
                                  std::uint32_t format = 87) {
        return device->create_texture(texture_of(width, height, format, 0x28), nullptr);
    }
    native_texture depth_texture(std::uint32_t width, std::uint32_t height) {
        return device->create_texture(texture_of(width, height, 55, 0x40), nullptr);
    }
};

// The colour view is 8 x 8 and the depth view 4 x 2, so the shared framebuffer has to be 4 x 2 and
// the colour-only one 8 x 8.
TEST_F(device_objects, framebuffers_are_cached_per_pair_and_sized_to_the_smaller_view) {
    const native_texture colour = colour_texture(8, 8);
    const native_texture depth = depth_texture(4, 2);
    const native_render_target_view rtv = device->create_render_target_view(colour, nullptr);
    const native_depth_stencil_view dsv = device->create_depth_stencil_view(depth, nullptr);
    framebuffer_cache& cache = device->framebuffers();
    // The cache can already hold the swapchain's framebuffers, so the test compares against this
    // count instead of zero.
    const std::size_t before = cache.size();

    const native_framebuffer both = device->get_framebuffer(rtv, dsv);
    EXPECT_EQ(device->get_framebuffer(rtv, dsv), both);
    EXPECT_EQ(cache.size(), before + 1);
    const auto* colour_view = static_cast<const vulkan_view*>(rtv.pointer);
    const auto* depth_view = static_cast<const vulkan_view*>(dsv.pointer);
    const framebuffer_entry& entry = cache.find(colour_view, depth_view);
    EXPECT_EQ(entry.width, 4u);
    EXPECT_EQ(entry.height, 2u);

    // A pair with one empty side is an entry of its own with its own render pass. After these two
    // calls the cache holds three more entries than at the start.
    device->get_framebuffer(rtv, {});
    device->get_framebuffer({}, dsv);
    const VkRenderPass colour_only = cache.find(colour_view, nullptr).render_pass;
    const VkRenderPass depth_only = cache.find(nullptr, depth_view).render_pass;
    EXPECT_NE(colour_only, entry.render_pass);
    EXPECT_NE(depth_only, entry.render_pass);
    EXPECT_NE(colour_only, depth_only);
    EXPECT_EQ(cache.find(colour_view, nullptr).width, 8u);
    // Two empty views give a null framebuffer instead of an exception, and the count checked below
    // shows that no entry is added for them.
    EXPECT_FALSE(device->get_framebuffer({}, {}));

    // A dead view takes its framebuffers along; a new view never meets a stale one.
    device->destroy_view(rtv);
    // Of the three entries, the pair and the colour-only one used the dead view. The depth-only
    // entry is what remains.
    EXPECT_EQ(cache.size(), before + 1);
    // The cache is looked up by view pointer, and a new view may be allocated at the address of
    // the destroyed one. An entry left behind would then hand out a framebuffer over a dead image
    // view.
    const native_render_target_view again = device->create_render_target_view(colour, nullptr);
    const native_framebuffer fresh = device->get_framebuffer(again, dsv);
    EXPECT_EQ(cache.size(), before + 2);
    EXPECT_EQ(cache.find(static_cast<const vulkan_view*>(again.pointer), depth_view).framebuffer,
              static_cast<VkFramebuffer>(fresh.pointer));
    device->destroy_view(again);
    device->destroy_view(dsv);
    // Destroying the depth view removes both the depth-only entry and the new pair, which brings
    // the count back to where it began.
    EXPECT_EQ(cache.size(), before);
    device->destroy_texture(colour);
    device->destroy_texture(depth);
}

TEST_F(device_objects, framebuffer_refuses_a_colour_format_the_passes_lack) {
    const native_texture rgba = colour_texture(4, 4, 28);
    const native_render_target_view rtv = device->create_render_target_view(rgba, nullptr);
    // The message is inspected as well as the type, hence a try block. Reaching FAIL means that
    // nothing was thrown.
    try {
        device->get_framebuffer(rtv, {});
        FAIL() << "R8G8B8A8 target accepted by B8G8R8A8 passes";
    } catch (const vulkan_error& error) {
        // The texture asked for format 28 and the message says 37, the Vulkan number of
        // R8G8B8A8_UNORM, so the error reports the translated format.
        EXPECT_THAT(error.what(), HasSubstr("Render target format 37"));
    }
    device->destroy_view(rtv);
    device->destroy_texture(rgba);
}

TEST_F(device_objects, texture_without_data_or_target_is_a_sampled_image) {
    const native_texture texture = device->create_texture(texture_of(4, 4, 28, 8), nullptr);
    vulkan_texture& native = native_texture_of(texture);
    EXPECT_NE(native.image, VK_NULL_HANDLE);
    // With no upload to move it there, creation itself must leave the image in the layout for
    // sampling, or the first shader read would meet an undefined one.
    EXPECT_EQ(native.layout, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    const native_shader_resource_view srv = device->create_shader_resource_view(texture, nullptr);
    EXPECT_TRUE(srv);
    device->destroy_view(srv);
    device->destroy_texture(texture);
}

TEST_F(device_objects, shadow_array_views_see_one_layer) {
    texture_desc desc = texture_of(8, 8, 55, 0x48);
    desc.array_size = 2;
    const native_texture shadow = device->create_texture(desc, nullptr);
    // The texture serves as depth target and as shader resource, and it starts in the layout for
    // sampling.
    EXPECT_EQ(native_texture_of(shadow).layout, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    const native_shader_resource_view whole = device->create_shader_resource_view(shadow, nullptr);
    depth_stencil_view_desc slice;
    slice.dimension = view_dimension::texture_2d_array;
    slice.first_array_slice = 1;
    slice.array_size = 1;
    const native_depth_stencil_view second = device->create_depth_stencil_view(shadow, &slice);
    // The array has slices 0 and 1, so a view of one slice starting at 2 lies just past the end.
    // Nothing else in the description changes, which pins the exception on the range.
    slice.first_array_slice = 2;
    EXPECT_THROW(device->create_depth_stencil_view(shadow, &slice), vulkan_error);
    device->destroy_view(second);
    device->destroy_view(whole);
    device->destroy_texture(shadow);
}

TEST_F(device_objects, arena_space_of_destroyed_textures_comes_back_at_a_stage_change) {
    const native_texture first = device->create_texture(texture_of(16, 16, 28, 8), nullptr);
    // The exact count of 1 also shows that the fixture's own setup keeps nothing alive in the
    // arena.
    EXPECT_EQ(device->memory_utility().arena().live_count(), 1u);
    device->destroy_texture(first);
    EXPECT_EQ(device->memory_utility().arena().live_count(), 0u);
    // Destroying the texture lowers the live count; the offset is checked for zero after this
    // call, the stage change, which also empties the framebuffer cache, the swapchain's entries
    // included.
    device->clear_framebuffer_cache();
    EXPECT_EQ(device->memory_utility().arena().offset(), 0u);
    EXPECT_EQ(device->framebuffers().size(), 0u);
    // The swapchain's framebuffers have to be made again after the cache was cleared, one for each
    // of its images.
    device->swapchain().prepare_framebuffers();
    EXPECT_EQ(device->framebuffers().size(), device->swapchain().image_count());
}

TEST_F(device_objects, swapchain_images_are_not_destroyed_through_the_device) {
    vulkan_texture& back_buffer = device->swapchain().texture(0);
    // Copied first, because back_buffer is a reference and would show any change made by the call
    // below.
    const VkImage image = back_buffer.image;
    // Swapchain images belong to the swapchain and must not be passed to vkDestroyImage, so the
    // device has to leave this texture as it is.
    device->destroy_texture(native_texture{&back_buffer});
    EXPECT_EQ(device->swapchain().texture(0).image, image);
}

TEST_F(device_objects, refuses_more_than_fifteen_levels_and_arrays_with_data) {
    std::vector<std::uint8_t> bytes(4);
    // All sixteen entries share the same four bytes. That is enough because both creations are
    // expected to throw.
    const std::vector<subresource_data> levels(16, subresource_data{bytes.data(), 4, 4});
    // A width of 32768 halves down to 1 in exactly 16 levels, so the level count suits the size
    // and the limit of fifteen is what refuses it.
    EXPECT_THROW(device->create_texture(texture_of(1u << 15, 1, 28, 8, 16), levels.data()),
                 vulkan_error);
    // A single level keeps this clear of the level limit. The shadow test creates an array of two
    // without data, so it is the combination with data that is refused.
    texture_desc array = texture_of(1, 1, 28, 8);
    array.array_size = 2;
    EXPECT_THROW(device->create_texture(array, levels.data()), vulkan_error);
    // A refused creation must not leave an allocation behind in the arena.
    EXPECT_EQ(device->memory_utility().arena().live_count(), 0u);
}

} // namespace
} // namespace vyre::graphics::vulkan
