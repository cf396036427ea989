// Drawing through the engine's device interface on lavapipe, read back pixel by pixel:
// textures, samplers, descriptor sets, programs, render passes and per-draw constants from
// the constant ring.
#include <cstring>
#include <span>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"
#include "tests/engine/graphics/vulkan/support/vulkan_draw_scene.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::ElementsAreArray;
using testing::native_texture_of;

// Adds a draw scene to the device fixture, along with two complete draw paths that each render
// into a fresh target and return its pixels.
class draw_test : public testing::device_test {
protected:
    void SetUp() override {
        device_test::SetUp();
        // The scene needs a live device, and the base SetUp leaves none behind when it skips or
        // fails.
        if (IsSkipped() || HasFatalFailure()) return;
        scene = testing::make_draw_scene(*device);
    }
    void TearDown() override {
        // The scene's objects were created from the device, so they have to be released while it
        // still exists.
        scene.reset();
        device_test::TearDown();
    }

    device_context& immediate() { return *device->immediate_context(); }

    // The program takes its parameter layout from the inputs given here, so later bindings need
    // inputs of the same shape. The input layout is empty because the full-screen triangle is
    // drawn without a vertex buffer. The last flag switches blending, which stays off.
    native_shading_program sampling_program(const shader_input_source_collection& inputs) {
        return device->create_shading_program(scene->fullscreen_vertex, scene->sampling_pixel,
                                              inputs, input_layout_desc{}, true, false, false);
    }

    // Draws the full-screen triangle sampling `view` into a fresh 2 × 2 target.
    std::vector<std::uint8_t> draw_sampled(native_shading_program program,
                                           native_shader_resource_view view) {
        const auto inputs = scene->texture_inputs(view, 0);
        // The table has a single entry, since there is one draw, and it is created for this
        // program.
        const native_parameter_binding_table table =
            device->create_parameter_binding_table(1, 3, program);
        const native_texture target = scene->make_target(2, 2);
        const native_render_target_view rtv = scene->target_view(target);
        device_context& context = immediate();
        scene->begin_pass(context, target, rtv, 2, 2);
        context.state.program = program;
        // The program has to be in the state before it is applied, and the pipeline is set before
        // the parameters are bound and the draw is recorded.
        context.apply_pipeline_state();
        const shader_input_source_collection* list[] = {inputs.get()};
        // This fills entry 0 of the table; the call after it makes the context use that entry for
        // the draw.
        device->bind_parameters(table, list, program, 0);
        context.bind_program_parameters(table, 0);
        context.draw(3, 0);
        scene->end_pass(context);
        // The recorded draw refers to the table's descriptor set, so the table stays alive until
        // the pass has ended.
        device->destroy_parameter_binding_table(table);
        return testing::read_texture(*device, native_texture_of(target));
    }

    // Draws the quad once per collection list, list i through entry i of `table`, into a
    // fresh width × height target and reads the target back.
    std::vector<std::uint8_t> draw_quads(
        native_shading_program program, native_parameter_binding_table table,
        std::span<const shader_input_source_collection* const> draws, std::uint32_t width,
        std::uint32_t height) {
        const native_texture target = scene->make_target(width, height);
        const native_render_target_view rtv = scene->target_view(target);
        device_context& context = immediate();
        scene->begin_pass(context, target, rtv, width, height);
        context.state.program = program;
        context.state.set_vertex_buffer(scene->quad_vertices, 16, 0);
        context.state.index_buffer = scene->quad_indices;
        // Applied once for the whole pass: the draws share program and geometry and differ only in
        // their table entry.
        context.apply_pipeline_state();
        for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
            // The subspan hands over just the list of this draw. For i = 1 that is the second
            // collection, written to entry 1, so each draw keeps its own entry while the commands
            // are recorded.
            device->bind_parameters(table, draws.subspan(i, 1), program, i);
            context.bind_program_parameters(table, i);
            context.apply_buffers();
            // Six indices make the two triangles of the quad.
            context.draw_indexed(6, 0, 0);
        }
        scene->end_pass(context);
        return testing::read_texture(*device, native_texture_of(target));
    }

    std::unique_ptr<testing::draw_scene> scene;
};

TEST_F(draw_test, textured_full_screen_triangle_reads_back_texel_for_pixel) {
    const auto inputs = scene->texture_inputs(scene->texture_view, 0);
    const native_shading_program program = sampling_program(*inputs);
    // Texture and target are both 2 x 2, so each pixel centre falls on a texel centre and the
    // bytes can be compared exactly.
    EXPECT_THAT(draw_sampled(program, scene->texture_view),
                ElementsAreArray(testing::four_colour_pixels()));
    device->destroy_shading_program(program);
}

// Both programs are built from the same vertex and pixel shader. Destroying one must leave the
// shaders usable for the other, which the second draw proves.
TEST_F(draw_test, programs_sharing_a_shader_outlive_each_other) {
    const auto inputs = scene->texture_inputs(scene->texture_view, 0);
    const native_shading_program first = sampling_program(*inputs);
    const native_shading_program second = sampling_program(*inputs);
    EXPECT_THAT(draw_sampled(first, scene->texture_view),
                ElementsAreArray(testing::four_colour_pixels()));
    device->destroy_shading_program(first);
    EXPECT_THAT(draw_sampled(second, scene->texture_view),
                ElementsAreArray(testing::four_colour_pixels()));
    device->destroy_shading_program(second);
}

TEST_F(draw_test, equal_set0_writes_share_a_set_and_rebinding_keeps_it) {
    const auto inputs = scene->texture_inputs(scene->texture_view, 0);
    const native_shading_program program = sampling_program(*inputs);
    // The other view differs in its image alone, so the inputs have the same shape and still need
    // a different descriptor set.
    const native_texture other = scene->make_target(2, 2);
    const auto other_inputs = scene->texture_inputs(scene->sampled_view(other), 0);
    // Entries 0 and 1 get equal inputs and entry 2 gets different ones, which covers both outcomes
    // of the comparison with the previous entry.
    const native_parameter_binding_table table = device->create_parameter_binding_table(3, 3, program);
    const shader_input_source_collection* same[] = {inputs.get()};
    const shader_input_source_collection* different[] = {other_inputs.get()};
    device->bind_parameters(table, same, program, 0);
    device->bind_parameters(table, same, program, 1);
    device->bind_parameters(table, different, program, 2);
    const auto& native = *static_cast<const vulkan_binding_table*>(table.pointer);
    EXPECT_TRUE(native.shares_previous_set0(1));
    EXPECT_EQ(native.set0(1), native.set0(0));
    EXPECT_FALSE(native.shares_previous_set0(2));
    EXPECT_NE(native.set0(2), native.set0(1));
    // Kept from before the rebinding, so that the handle can be compared afterwards.
    const VkDescriptorSet first = native.set0(0);
    device->bind_parameters(table, same, program, 0);
    EXPECT_EQ(native.set0(0), first);
    // The pool counts are read after the rebinding, so a pool added by it would show here.
    EXPECT_EQ(native.pool_count(0), 1u);
    EXPECT_EQ(native.pool_count(1), 0u);
    device->destroy_parameter_binding_table(table);
    device->destroy_shading_program(program);
}

// Per-draw constants: one ring buffer, a section per draw, each draw's dynamic offset.
TEST_F(draw_test, textured_geometry_with_per_draw_constants_from_the_ring) {
    // Both sections take their space from this one ring, so a single buffer serves both draws.
    constant_buffer_ring ring(scene->registry, *device, 4096);
    constant_stream_section left(*device, ring, sizeof(testing::geometry_constants));
    constant_stream_section right(*device, ring, sizeof(testing::geometry_constants));
    device_context& context = immediate();
    // The ring is mapped before its sections are, and unmapped after both blocks are written and
    // before anything is drawn.
    ring.map_current(context);
    // The first four values are corner and size in clip space: x from -1 to 0 and y from -1 to 1,
    // the left half. The right one starts at x = 0. On the 4 x 2 target each half is 2 x 2 pixels,
    // again one texel per pixel.
    const testing::geometry_constants left_constants{{-1, -1, 1, 2}, {1, 1, 1, 1}};
    const testing::geometry_constants right_constants{{0, -1, 1, 2}, {0.4f, 0.4f, 0.4f, 1}};
    std::memcpy(left.map(context), &left_constants, sizeof left_constants);
    std::memcpy(right.map(context), &right_constants, sizeof right_constants);
    ring.unmap_and_advance();
    // One buffer with two offsets is what lets the draws differ by their dynamic offset alone.
    EXPECT_EQ(left.native(), right.native());
    EXPECT_NE(left.offset(), right.offset());

    const auto left_inputs = scene->geometry_inputs(left, scene->texture_view);
    const auto right_inputs = scene->geometry_inputs(right, scene->texture_view);
    // Created from the left inputs but used for both draws, which works because the right inputs
    // have the same shape.
    const native_shading_program program = device->create_shading_program(
        scene->geometry_vertex, scene->geometry_pixel, *left_inputs, scene->quad_layout, true,
        false, false);
    const native_parameter_binding_table table = device->create_parameter_binding_table(2, 9, program);
    const shader_input_source_collection* draws[] = {left_inputs.get(), right_inputs.get()};
    const std::vector<std::uint8_t> pixels = draw_quads(program, table, draws, 4, 2);

    const std::vector<std::uint8_t> plain = testing::four_colour_pixels(255);
    // The right tint of 0.4 scales 255 to 102, which is 0x66.
    const std::vector<std::uint8_t> tinted = testing::four_colour_pixels(0x66);
    std::vector<std::uint8_t> expected;
    for (int row = 0; row < 2; ++row) {
        // A target row holds two plain texels followed by two tinted ones, 8 bytes each. Row 1
        // therefore takes bytes 8 to 15 of both pictures.
        expected.insert(expected.end(), plain.begin() + row * 8, plain.begin() + row * 8 + 8);
        expected.insert(expected.end(), tinted.begin() + row * 8, tinted.begin() + row * 8 + 8);
    }
    EXPECT_THAT(pixels, ElementsAreArray(expected));

    // A section of a buffer other than the table's cannot be reached by an offset.
    basic_constant_buffer elsewhere(*device);
    const auto elsewhere_inputs = scene->geometry_inputs(elsewhere, scene->texture_view);
    const shader_input_source_collection* stray[] = {elsewhere_inputs.get()};
    EXPECT_THROW(device->bind_parameters(table, stray, program, 1), vulkan_error);
    device->destroy_parameter_binding_table(table);
    device->destroy_shading_program(program);
}

// The four colours at half opacity over the cleared black target: blended, every lit
// channel lands half way; unblended, the source colour is written as it is.
TEST_F(draw_test, only_a_blending_program_blends) {
    // Each round builds its own ring, program and table, so the blend flag is the one thing that
    // differs between the two pictures.
    for (const bool blend : {false, true}) {
        SCOPED_TRACE(blend);
        constant_buffer_ring ring(scene->registry, *device, 4096);
        constant_stream_section section(*device, ring, sizeof(testing::geometry_constants));
        device_context& context = immediate();
        ring.map_current(context);
        // A corner of -1, -1 and a size of 2, 2 cover the whole target, and the last tint
        // component sets the opacity to one half.
        const testing::geometry_constants constants{{-1, -1, 2, 2}, {1, 1, 1, 0.5f}};
        std::memcpy(section.map(context), &constants, sizeof constants);
        ring.unmap_and_advance();

        const auto inputs = scene->geometry_inputs(section, scene->texture_view);
        const native_shading_program program = device->create_shading_program(
            scene->geometry_vertex, scene->geometry_pixel, *inputs, scene->quad_layout, true, false,
            blend);
        const native_parameter_binding_table table =
            device->create_parameter_binding_table(1, 9, program);
        const shader_input_source_collection* draws[] = {inputs.get()};
        const std::vector<std::uint8_t> pixels = draw_quads(program, table, draws, 2, 2);
        const std::vector<std::uint8_t> opaque = testing::four_colour_pixels();
        // Stops the test here on a size mismatch, since the loop indexes both vectors with the
        // same i.
        ASSERT_EQ(pixels.size(), opaque.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Every fourth byte is alpha, which this test does not compare.
            if (i % 4 == 3) continue;
            // A channel at 255 becomes 127.5 when blended over black, so 128 with a tolerance of 1
            // takes either rounding. Unlit channels stay 0 in both rounds.
            const int lit = opaque[i] == 255 ? (blend ? 128 : 255) : 0;
            EXPECT_NEAR(pixels[i], lit, 1) << "byte " << i;
        }
        device->destroy_parameter_binding_table(table);
        device->destroy_shading_program(program);
    }
}

// Both refusals come from bind_parameters itself, so no pass is begun and nothing is drawn.
TEST_F(draw_test, missing_inputs_and_unbound_entries_are_refused) {
    const auto inputs = scene->texture_inputs(scene->texture_view, 0);
    const native_shading_program program = sampling_program(*inputs);
    const native_parameter_binding_table table = device->create_parameter_binding_table(2, 3, program);
    // An empty list offers no source for the texture input the program was created with.
    EXPECT_THROW(device->bind_parameters(table, shader_input_source_list{}, program, 0),
                 vulkan_error);
    const shader_input_source_collection* list[] = {inputs.get()};
    // The table has entries 0 and 1, so 2 is the first index out of range. The inputs are valid
    // here, which leaves the index as the cause.
    EXPECT_THROW(device->bind_parameters(table, list, program, 2), vulkan_error);
    device->destroy_parameter_binding_table(table);
    device->destroy_shading_program(program);
}

} // namespace
} // namespace vyre::graphics::vulkan
