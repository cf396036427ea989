// The 2D tools' program on lavapipe: a textured rectangle placed in reference pixels,
// read back pixel by pixel. One picture checks the winding, the set-0 layout of the
// constants and the texture, the blending and the direction of Vulkan's y axis.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/tools/reference_to_clip.h"
#include "engine/graphics/tools/static_textured_2d_rectangle_collection.h"
#include "engine/graphics/tools/textured_rectangle_renderer.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/graphics/vulkan/support/vulkan_draw_scene.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::vulkan {
namespace {

using testing::native_texture_of;

// The fixture keeps a draw scene and a tools registry, both built on the device that the base
// fixture brings up, so they have to exist within that device's lifetime.
class textured_rectangle_draw_test : public testing::device_test {
protected:
    void SetUp() override {
        device_test::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the next line would dereference a device that was not created.
        if (IsSkipped() || HasFatalFailure()) return;
        scene = testing::make_draw_scene(*device);
        services = std::make_unique<graphics::testing::tools_registry>(*device, platform::vulkan, 3);
    }
    void TearDown() override {
        // Both objects were made from the device, so they go before the base TearDown resets it.
        services.reset();
        scene.reset();
        device_test::TearDown();
    }

    // The 2 x 2 texture as a 2 x 2 rectangle at the top left of a 4 x 4 target cleared
    // black.
    std::vector<std::uint8_t> draw_texture(float alpha) {
        tools::textured_rectangle_renderer renderer(services->registry, 1);
        tools::static_textured_2d_rectangle_collection collection(services->symbols);
        // Taken as centre and half extent, 1 and 1 span reference pixels 0 to 2 on both axes, and
        // 0.5 and 0.5 span the whole texture from 0 to 1.
        collection.add(1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f);
        collection.build(*device);
        renderer.set_constant_section(scene->texture_view);
        renderer.bind_parameters(collection, 0);
        // The reference size equals the 4 x 4 target, so one reference unit is one target pixel
        // and the 2 x 2 rectangle needs no scaling.
        const math::matrix4 matrix = tools::reference_to_clip(4, 4, 0, platform::vulkan);
        renderer.set_reference_to_view_clip(&matrix.elements[0][0]);
        renderer.set_alpha(alpha);

        const native_texture target = scene->make_target(4, 4);
        device_context& context = *device->immediate_context();
        scene->begin_pass(context, target, scene->target_view(target), 4, 4);
        renderer.draw(context, collection);
        scene->end_pass(context);
        return testing::read_texture(*device, native_texture_of(target));
    }

    std::unique_ptr<testing::draw_scene> scene;
    std::unique_ptr<graphics::testing::tools_registry> services;
};

TEST_F(textured_rectangle_draw_test, draws_the_texture_texel_for_pixel_at_the_top_left) {
    const std::vector<std::uint8_t> pixels = draw_texture(1.0f);
    const std::vector<std::uint8_t> texels = testing::four_colour_pixels();
    ASSERT_EQ(pixels.size(), 4u * 4u * 4u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Four bytes a pixel in rows of four: pixel 1, 2 starts at byte (2 * 4 + 1) * 4 = 36.
            const std::size_t at = (y * 4 + x) * 4;
            std::vector<std::uint8_t> expected{0, 0, 0, 255};
            if (x < 2 && y < 2) {
                // The texture has rows of two, so texel 1, 1 starts at byte 12 while the pixel
                // showing it starts at byte 20. A flipped y axis would pair row 0 with the wrong
                // texels.
                const std::size_t texel = (y * 2 + x) * 4;
                expected.assign(texels.begin() + texel, texels.begin() + texel + 4);
            }
            EXPECT_THAT(std::vector<std::uint8_t>(pixels.begin() + at, pixels.begin() + at + 4),
                        ::testing::ElementsAreArray(expected))
                << "pixel " << x << ", " << y;
        }
    }
}

TEST_F(textured_rectangle_draw_test, alpha_blends_the_texture_over_the_target) {
    const std::vector<std::uint8_t> pixels = draw_texture(0.5f);
    const std::vector<std::uint8_t> texels = testing::four_colour_pixels();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                // The target is black, so blending leaves half of the source. The integer division
                // turns 255 into 127, and the tolerance of 1 also admits a result rounded to 128.
                // The alpha byte is left out of the comparison.
                const int lit = texels[(y * 2 + x) * 4 + channel] / 2;
                EXPECT_NEAR(pixels[(y * 4 + x) * 4 + channel], lit, 1)
                    << "pixel " << x << ", " << y << " channel " << channel;
            }
        }
    }
}

} // namespace
} // namespace vyre::graphics::vulkan
