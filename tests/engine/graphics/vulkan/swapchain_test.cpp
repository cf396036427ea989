// The swap chain presenting into an X window (Xvfb in CI), under validation.
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_device_context.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;

// Wraps a raw pointer in one of the engine's typed handles. The pointer arrives as void*, so the
// compiler cannot check that it matches Handle; the caller must name the right type.
template <typename Handle>
Handle handle(void* pointer) {
    Handle result;
    result.pointer = pointer;
    return result;
}

// Needs a display: without one the window's constructor fails the test at once.
class swapchain_test : public testing::validated_test {
protected:
    swapchain_test()
        : window(160, 120),
          vulkan(&window),
          environment(vulkan, VK_FORMAT_B8G8R8A8_UNORM, false),
          swapchain(environment.core(), setup()),
          immediate(environment.core(), 20, context_kind::immediate) {}

    // Called while the fixture is still being constructed, so it may read only members declared
    // before the swap chain, here vulkan.
    swapchain_setup setup() const {
        swapchain_setup result;
        result.surface = vulkan.surface();
        result.width = 160;
        result.height = 120;
        result.frame_count = 3;
        return result;
    }

    // Acquire, clear, hand to the presentation engine: the frame of the device's window.
    vulkan_texture* render_frame(float red) {
        // The acquire has to come first, because image_index() is then the index of the image just
        // handed out, and the view is looked up by it. The caller must follow with present()
        // before the next frame.
        vulkan_texture* texture = swapchain.get_next_backbuffer_texture();
        vulkan_view& view = swapchain.render_target_view(swapchain.image_index());
        EXPECT_EQ(view.texture, texture);
        const float colour[4] = {red, 0.0f, 1.0f, 1.0f};
        immediate.begin_command_list();
        immediate.transition_for_binding(handle<native_resource>(texture), bind_flags::render_target);
        immediate.clear_render_target_view(handle<native_render_target_view>(&view), colour);
        // For a swap chain image this ends in the present layout, which the read-back test below
        // checks. It must be the last use of the image in the list.
        immediate.transition_to_common(handle<native_resource>(texture));
        immediate.finish_command_list();
        immediate.execute_command_list();
        return texture;
    }

    // The order of declaration matters: each member is built from those above it, and destruction
    // runs the other way, so the chain goes before the device and surface, and the window goes
    // last.
    win32::xcb_window window;
    testing::vulkan_environment vulkan;
    testing::core_environment environment;
    vulkan_swapchain swapchain;
    vulkan_device_context immediate;
};

// The chain holds five images although setup() asks for a frame count of 3, so loops over back
// buffers must use image_count().
TEST_F(swapchain_test, xvfb_offers_bgra_and_five_images) {
    EXPECT_EQ(swapchain.format(), VK_FORMAT_B8G8R8A8_UNORM);
    EXPECT_EQ(dxgi_format(swapchain.format()), 87u);
    EXPECT_EQ(swapchain.image_count(), 5u);
    EXPECT_EQ(swapchain.extent().width, 160u);
    EXPECT_EQ(swapchain.extent().height, 120u);
    // Every back buffer has its framebuffer before the first frame.
    EXPECT_EQ(environment.framebuffers().size(), swapchain.image_count());
}

TEST_F(swapchain_test, frames_present_and_read_back_their_clear_colour) {
    // Twelve frames are more than the five images, so images are used again. Only frame 7 clears
    // with red at 1.0, so showing another frame's content would fail the red check.
    for (int frame = 0; frame < 12; ++frame) {
        vulkan_texture* texture = render_frame(frame == 7 ? 1.0f : 0.0f);
        if (frame == 7) {
            // Read before present(), while the image still belongs to the application. The clear
            // colour (1, 0, 1, 1) lies in memory as blue, green, red, alpha: FF 00 FF FF.
            const std::vector<std::uint8_t> pixels = testing::read_pixels(vulkan, *texture);
            ASSERT_EQ(pixels.size(), 160u * 120u * 4u);
            EXPECT_EQ(pixels[0], 0xFF);  // blue
            EXPECT_EQ(pixels[1], 0x00);
            EXPECT_EQ(pixels[2], 0xFF);  // red
            EXPECT_EQ(pixels[3], 0xFF);
            // The read-back returned the image to this layout, so the present below finds it as
            // the frame left it.
            EXPECT_EQ(texture->layout, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
        }
        swapchain.present();
    }
    EXPECT_FALSE(swapchain.recreation_pending());
}

TEST_F(swapchain_test, resize_rebuilds_the_chain_after_the_frame_in_flight) {
    for (int frame = 0; frame < 3; ++frame) {
        render_frame(0.0f);
        swapchain.present();
    }
    window.resize(200, 150);
    // The acquire that first sees the new size still hands out an old image.
    render_frame(0.0f);
    EXPECT_TRUE(swapchain.recreation_pending());
    EXPECT_EQ(swapchain.extent().width, 160u);
    swapchain.present();

    // This acquire does the rebuild that the previous one left pending, so size, views and
    // framebuffers are new from here on.
    vulkan_texture* texture = render_frame(1.0f);
    EXPECT_EQ(swapchain.extent().width, 200u);
    EXPECT_EQ(swapchain.extent().height, 150u);
    EXPECT_EQ(texture->description.extent.width, 200u);
    // Only the new views have framebuffers, each of the new size.
    EXPECT_EQ(environment.framebuffers().size(), swapchain.image_count());
    for (std::size_t i = 0; i < swapchain.image_count(); ++i) {
        const framebuffer_entry& entry =
            environment.framebuffers().find(&swapchain.render_target_view(i), nullptr);
        EXPECT_EQ(entry.width, 200u);
        EXPECT_EQ(entry.height, 150u);
    }
    // 120000 bytes, against 76800 for the old 160 by 120 image.
    EXPECT_EQ(testing::read_pixels(vulkan, *texture).size(), 200u * 150u * 4u);
    swapchain.present();
    // More frames on the new chain must not ask for yet another rebuild.
    for (int frame = 0; frame < 3; ++frame) {
        render_frame(0.0f);
        swapchain.present();
    }
    EXPECT_FALSE(swapchain.recreation_pending());
}

// The window wraps each record in an engine texture; when an acquire rebuilds the chain at
// once, those wrappers go only afterwards, so the records they hold must still be the chain's.
TEST_F(swapchain_test, a_rebuild_refills_the_back_buffer_records_in_place) {
    // Addresses are kept from before the resize and compared afterwards: the rebuild must fill the
    // same records again, not move or replace them.
    std::vector<vulkan_texture*> records;
    for (std::size_t i = 0; i < swapchain.image_count(); ++i) {
        records.push_back(&swapchain.texture(i));
    }
    const std::uint64_t generation = swapchain.generation();
    render_frame(0.0f);
    swapchain.present();
    window.resize(200, 150);
    // This frame still uses an old image and only notices the new size; the acquire of the next
    // one rebuilds, so the generation rises by exactly one.
    render_frame(0.0f);
    swapchain.present();
    render_frame(0.0f);
    ASSERT_EQ(swapchain.generation(), generation + 1);
    ASSERT_EQ(swapchain.image_count(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(&swapchain.texture(i), records[i]) << i;
        EXPECT_TRUE(records[i]->swapchain_owned) << i;
        EXPECT_EQ(records[i]->description.extent.width, 200u) << i;
        EXPECT_EQ(swapchain.render_target_view(i).texture, records[i]) << i;
    }
    // The first index past the end must throw.
    EXPECT_THROW(swapchain.texture(records.size()), vulkan_error);
    swapchain.present();
}

// Nothing is submitted between acquire and present, so the chain itself has to bring the image
// into a state that can be presented. There is no expectation here: the fixture's base fails the
// test on any validation error. The last frame shows that normal drawing still works afterwards.
TEST_F(swapchain_test, an_image_nobody_rendered_to_is_still_presented_validly) {
    for (int frame = 0; frame < 4; ++frame) {
        swapchain.get_next_backbuffer_texture();
        swapchain.present();
    }
    render_frame(0.5f);
    swapchain.present();
}

TEST_F(swapchain_test, one_present_pending_submit_per_acquired_image) {
    // This already makes the one submit allowed for the acquired image. The list below moves the
    // same image to the common state again, and its execution must be refused.
    render_frame(0.0f);
    immediate.begin_command_list();
    vulkan_texture& texture = swapchain.texture(swapchain.image_index());
    immediate.transition_to_common(handle<native_resource>(&texture));
    immediate.finish_command_list();
    try {
        immediate.execute_command_list();
        FAIL() << "a second present-pending submit went through";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Second present-pending submit"));
    }
    // The refused submit leaves the first one standing, so one present still succeeds. The next
    // has no newly acquired image and must throw.
    swapchain.present();
    EXPECT_THROW(swapchain.present(), vulkan_error);
}

} // namespace
} // namespace vyre::graphics::vulkan
