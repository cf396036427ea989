// The renderer through the Vulkan device on lavapipe, under validation: the generated scene
// against a reference image, the multi-threaded paths against the single-threaded one, the
// pairing of constant and binding slots, and resizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graphics/device_context.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/scene_renderer.h"
#include "engine/graphics/rendering/texture_scaler.h"
#include "engine/graphics/viewport.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "tests/engine/graphics/rendering/reference_image.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::rendering {
namespace {

using testing::bgra_image;

constexpr int width = 160;
constexpr int height = 120;

const std::string reference_path = std::string(RENDERING_TEST_DATA) + "/generated_scene.pam";

std::shared_ptr<texture> output_target(device& owner) {
    texture_desc desc;
    desc.width = width;
    desc.height = height;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = owner.feature_level()->back_buffer_format();
    desc.bind_flags = bind_flags::render_target;
    auto made = std::make_shared<texture>(owner, desc, nullptr);
    owner.get_framebuffer(made->render_target_view(), {});
    return made;
}

// A renderer over the generated test scene, drawing into an off-screen back buffer.
struct vulkan_stage {
    vulkan_stage(vulkan::vulkan_device& owner, int threads,
                 const testing::test_scene_options& options = {})
        : device(&owner),
          services(owner, platform::vulkan, threads, 3),
          content(testing::build_test_scene(owner, services, options)),
          renderer(services.registry, owner, services.symbols),
          output(output_target(owner)) {
        renderer.resize({0, 0, float(width), float(height), 0, 1}, {width, height});
        renderer.prepare(*content.drawn);
    }
    ~vulkan_stage() { device->submit_and_wait(); }

    // Every group drawn whole unless told otherwise; the HUD's part of the frame is empty.
    // Without a swap chain nothing paces the frames, so each one is waited for.
    void frame(float time = 1.0f, int sub_step = 0, int level = 99) {
        renderer.render_frame(time, *output, sub_step, level);
        device_context& immediate = *device->immediate_context();
        immediate.end_render_pass();
        immediate.finish_command_list();
        immediate.execute_command_list();
        device->submit_and_wait();
    }

    bgra_image read() {
        device->submit_and_wait();
        return {width, height,
                vulkan::testing::read_texture(*device, vulkan::testing::native_texture_of(
                                                           output->native()))};
    }

    vulkan::vulkan_device* device;
    testing::render_services services;
    testing::test_scene content;
    scene_renderer renderer;
    std::shared_ptr<texture> output;
};

std::uint32_t pixel(const bgra_image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[std::size_t(y * image.width + x) * 4];
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

class vulkan_renderer : public vulkan::testing::device_test {};

// The reference was produced by scripts/update-render-reference.sh from a reviewed run.
TEST_F(vulkan_renderer, draws_the_generated_scene_as_the_reference_shows) {
    vulkan_stage stage(*device, 1);
    stage.frame();
    const bgra_image image = stage.read();
    if (const char* out = std::getenv("RENDER_REFERENCE_OUT")) {
        testing::write_pam(out, image);
    }
    EXPECT_EQ(stage.renderer.draw_call_total(), stage.content.drawn->draw_call_count(0, 99));
    // The sky is the fog colour (0.2, 0.4, 0.6) with alpha 0; greebles are drawn, and a face
    // away from the light shows the dark shadow colour.
    EXPECT_EQ(pixel(image, 0, 0), 0x99663300u);
    int drawn = 0;
    int shadowed = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        drawn += image.pixels[i + 3] == 255;
        shadowed += image.pixels[i + 3] == 255 && image.pixels[i] <= 24 &&
                    image.pixels[i + 1] <= 16 && image.pixels[i + 2] <= 16;
    }
    EXPECT_GT(drawn, width * height / 10);
    EXPECT_GT(shadowed, 0);
    EXPECT_EQ(testing::compare_images(testing::read_pam(reference_path), image, 1), "");
}

// Each frame reads the constants written for it: binding slot b was bound while constant
// slot (b + 1) mod 3 was mapped, and both rings move on once per frame. Fog covering every
// greeble makes the whole picture the frame's fog colour, written into its camera block.
TEST_F(vulkan_renderer, every_frame_reads_its_own_constants) {
    testing::test_scene_options options;
    options.fog_begin = 0.0f;
    options.fog_end = 0.001f;
    vulkan_stage stage(*device, 2, options);
    const vector3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
    const std::uint32_t expected[] = {0x0000FF00u, 0x00FF0000u, 0xFF000000u, 0x00FFFF00u,
                                      0xFFFF0000u};
    for (int frame = 0; frame < 5; ++frame) {
        stage.content.fog_colour->set(colours[frame]);
        stage.frame();
        const bgra_image image = stage.read();
        int greeble_pixels = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t seen = pixel(image, x, y);
                greeble_pixels += (seen & 0xFF) == 0xFF;
                ASSERT_EQ(seen | 0xFF, expected[frame] | 0xFF) << "frame " << frame << " at "
                                                               << x << ", " << y;
            }
        }
        EXPECT_GT(greeble_pixels, 0);
    }
}

// The copy into the back buffer: the colour target, cleared to the fog colour with alpha 0,
// covers the whole larger output.
TEST_F(vulkan_renderer, the_scaler_fills_the_output_with_the_colour_target) {
    testing::render_services services(*device, platform::vulkan, 1, 3);
    texture_desc desc;
    desc.width = width / 2;
    desc.height = height / 2;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = device->feature_level()->back_buffer_format();
    desc.bind_flags = bind_flags::render_target | bind_flags::shader_resource;
    const auto colour = std::make_shared<texture>(*device, desc, nullptr);
    const auto output = output_target(*device);
    texture_scaler scaler(services.registry, services.symbols, colour);
    scaler.set_output_viewport(std::make_shared<viewport_object>(
        *device, viewport{0, 0, float(width), float(height), 0, 1}));
    device_context& immediate = *device->immediate_context();
    immediate.begin_command_list();
    const float fog[4] = {0.2f, 0.4f, 0.6f, 0.0f};
    immediate.clear_render_target_view(colour->render_target_view(), fog);
    immediate.finish_command_list();
    immediate.execute_command_list();
    scaler.record(immediate, *output);
    immediate.end_render_pass();
    immediate.finish_command_list();
    immediate.execute_command_list();
    device->submit_and_wait();
    const auto pixels = vulkan::testing::read_texture(*device, vulkan::testing::native_texture_of(output->native()));
    const bgra_image image{width, height, pixels};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(pixel(image, x, y), 0x99663300u) << x << ", " << y;
        }
    }
}

// The window grows twice while frames are in flight: the renderer waits for them, takes
// the swap chain's new extent, and the copy covers the whole new back buffer.
TEST_F(vulkan_renderer, resizes_with_the_swap_chain) {
    // Frames are waited for only to be read: the resizes come with frames in flight. The
    // back buffers' engine textures (and their views) stay until the GPU is done with them,
    // also when an assertion ends the test early: the stage waits for the device as it goes.
    std::vector<std::unique_ptr<texture>> back_buffers;
    vulkan_stage stage(*device, 2);
    vulkan::vulkan_swapchain& chain = device->swapchain();
    const auto present_frame = [&](bool read) {
        vulkan::vulkan_texture* image = chain.get_next_backbuffer_texture();
        const VkExtent3D extent = image->description.extent;
        texture_desc desc;
        desc.width = extent.width;
        desc.height = extent.height;
        desc.mip_levels = desc.array_size = desc.sample_count = 1;
        desc.format = device->feature_level()->back_buffer_format();
        desc.bind_flags = bind_flags::render_target;
        back_buffers.push_back(std::make_unique<texture>(*device, native_texture{image}, desc));
        texture& back_buffer = *back_buffers.back();
        device->get_framebuffer(back_buffer.render_target_view(), {});
        stage.renderer.render_frame(1.0f, back_buffer, 0, 99);
        device_context& immediate = *device->immediate_context();
        immediate.end_render_pass();
        immediate.transition_to_common(back_buffer.native());
        immediate.finish_command_list();
        immediate.execute_command_list();
        device->submit_executed();
        bgra_image seen{int(extent.width), int(extent.height), {}};
        if (read) seen.pixels = vulkan::testing::read_texture(*device, *image);
        chain.present();
        return seen;
    };
    for (const pixel_size size : {pixel_size{200, 150}, pixel_size{240, 180}}) {
        present_frame(false);
        window->resize(size.width, size.height);
        present_frame(false);  // the acquire that sees the new size still hands out an old image
        present_frame(false);
        const VkExtent2D extent = chain.extent();
        ASSERT_EQ(int(extent.width), size.width);
        stage.renderer.resize({0, 0, float(extent.width), float(extent.height), 0, 1},
                              {int(extent.width), int(extent.height)});
        back_buffers.clear();
        const bgra_image image = present_frame(true);
        ASSERT_EQ(image.width, size.width);
        // The copy reached every corner: the top ones show the sky, the bottom ones the sky
        // or a greeble.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size.width - 1, 0},
                                   std::pair{0, size.height - 1},
                                   std::pair{size.width - 1, size.height - 1}}) {
            const std::uint32_t seen = pixel(image, x, y);
            EXPECT_TRUE(seen == 0x99663300u || (y > 0 && (seen & 0xFF) == 0xFF))
                << x << ", " << y << ": " << std::hex << seen;
        }
    }
    device->submit_and_wait();
}

struct mode_case {
    int secondary_mode;
    int threads;
};

class vulkan_renderer_modes : public vulkan::testing::device_test,
                              public ::testing::WithParamInterface<mode_case> {
protected:
    int secondary_mode() const override { return GetParam().secondary_mode; }
};

// Other orders of the colour draws per thread give the same picture: the gaps between the
// greebles leave no two surfaces at one depth.
TEST_P(vulkan_renderer_modes, threads_draw_the_single_threaded_picture) {
    vulkan_stage stage(*device, GetParam().threads);
    EXPECT_EQ(stage.renderer.uses_pool(), GetParam().secondary_mode == 1);
    for (int frame = 0; frame < 30; ++frame) {
        stage.frame(1.0f, frame % 16, 1 + frame / 16);
        ASSERT_EQ(stage.renderer.draw_call_total(),
                  stage.content.drawn->draw_call_count(frame % 16, 1 + frame / 16));
    }
    stage.frame();
    EXPECT_EQ(testing::compare_images(testing::read_pam(reference_path), stage.read(), 1), "");
}

INSTANTIATE_TEST_SUITE_P(lavapipe, vulkan_renderer_modes,
                         ::testing::Values(mode_case{0, 2}, mode_case{0, 4}, mode_case{1, 2},
                                           mode_case{1, 4}),
                         [](const auto& info) {
                             return "mode_" + std::to_string(info.param.secondary_mode) + "_" +
                                    std::to_string(info.param.threads) + "_threads";
                         });

} // namespace
} // namespace vyre::graphics::rendering
