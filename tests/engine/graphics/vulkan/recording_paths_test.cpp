// Both recording paths of the device on lavapipe, validation-clean: secondary command
// buffers recorded on two threads inside the immediate context's pass (mode 1), and
// primary lists recorded on a render thread and submitted as executed (mode 0, and mode 2,
// which lavapipe's unknown vendor turns into mode 0). Twelve presented frames each.
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "tests/engine/graphics/vulkan/support/vulkan_draw_scene.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::ElementsAre;

// Equal to the fixture's default window size, so one viewport fits both the offscreen target and
// the back buffer, and pixel() can use the width as its row length.
constexpr std::uint32_t width = 160;
constexpr std::uint32_t height = 120;

// Each frame draws two textured halves into an offscreen target by the path under test, then
// copies that target into the back buffer on the immediate context. The parameter is the device's
// secondary-command-buffer mode.
class recording_paths : public testing::device_test,
                        public ::testing::WithParamInterface<int> {
protected:
    // Read by the base SetUp when it creates the device, so the mode is fixed before anything else
    // here is built.
    int secondary_mode() const override { return GetParam(); }

    void SetUp() override {
        device_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        scene = testing::make_draw_scene(*device);
        ring = std::make_unique<constant_buffer_ring>(scene->registry, *device, 4096);
        for (auto& section : sections) {
            section = std::make_unique<constant_stream_section>(
                *device, *ring, sizeof(testing::geometry_constants));
        }
        // The constants are written once for the whole test. The frames never map the ring again,
        // so both sections keep pointing at this slot for all twelve.
        ring->map_current(*device->immediate_context());
        // A rect holds an origin and a size in clip space: the first covers x from -1 to 0, the
        // second x from 0 to 1, and both the full height. The second tint darkens the right half,
        // so that a swapped or missing draw shows in the pixels.
        const testing::geometry_constants constants[2] = {{{-1, -1, 1, 2}, {1, 1, 1, 1}},
                                                          {{0, -1, 1, 2}, {0.4f, 0.4f, 0.4f, 1}}};
        for (int i = 0; i < 2; ++i) {
            std::memcpy(sections[i]->map(*device->immediate_context()), &constants[i],
                        sizeof constants[i]);
            geometry_inputs[i] = scene->geometry_inputs(*sections[i], scene->texture_view);
        }
        ring->unmap_and_advance();
        geometry = device->create_shading_program(scene->geometry_vertex, scene->geometry_pixel,
                                                  *geometry_inputs[0], scene->quad_layout, true,
                                                  false, false);
        // Two entries, one for each half, so draw i writes and reads entry i.
        geometry_table = device->create_parameter_binding_table(2, 9, geometry);
        offscreen = scene->make_target(width, height);
        offscreen_rtv = scene->target_view(offscreen);
        scaler_inputs = scene->texture_inputs(scene->sampled_view(offscreen), 0);
        scaler = device->create_shading_program(scene->fullscreen_vertex, scene->sampling_pixel,
                                                *scaler_inputs, input_layout_desc{}, true, false,
                                                false);
        scaler_table = device->create_parameter_binding_table(1, 3, scaler);
        const shader_input_source_collection* list[] = {scaler_inputs.get()};
        // Bound once, because the scaler samples the same offscreen view in every frame;
        // copy_to_back_buffer only selects the entry.
        device->bind_parameters(scaler_table, list, scaler, 0);
        viewport area;
        area.width = width;
        area.height = height;
        area.max_depth = 1.0f;
        full_viewport = device->create_viewport(area);
        device->get_framebuffer(offscreen_rtv, {});
        // Context 0 records the primary path's list; contexts 1 and 2 belong to the two threads of
        // the secondary path.
        for (int i = 0; i < 3; ++i) contexts.push_back(device->create_device_context());
    }

    void TearDown() override {
        // The contexts go first, before the programs and tables their command lists used. The
        // device check covers a skipped SetUp, after which there is nothing to destroy through it.
        contexts.clear();
        if (device) {
            device->destroy_viewport(full_viewport);
            device->destroy_parameter_binding_table(scaler_table);
            device->destroy_parameter_binding_table(geometry_table);
            device->destroy_shading_program(scaler);
            device->destroy_shading_program(geometry);
        }
        geometry_inputs = {};
        scaler_inputs.reset();
        sections = {};
        ring.reset();
        scene.reset();
        device_test::TearDown();
    }

    // One half of the target: draw `i`'s quad with its constants.
    void draw_half(device_context& context, int i) {
        // Sets everything the draw needs on the context it is given, because a render thread's
        // context does not start with the state set on the immediate one. The target is named here
        // even though, on the secondary path, the pass was begun by another context.
        context.state.use_one_render_target();
        context.state.render_targets[0] = offscreen_rtv;
        context.set_viewport(full_viewport);
        context.state.program = geometry;
        context.state.set_vertex_buffer(scene->quad_vertices, 16, 0);
        context.state.index_buffer = scene->quad_indices;
        context.apply_pipeline_state();
        const shader_input_source_collection* list[] = {geometry_inputs[i].get()};
        // Runs on the recording thread. On the secondary path the two calls can overlap, each with
        // its own context, inputs and entry.
        device->bind_parameters(geometry_table, list, geometry, i);
        context.bind_program_parameters(geometry_table, i);
        context.apply_buffers();
        context.draw_indexed(6, 0, 0);
    }

    // Secondary path: two render threads fill the immediate context's clearing pass.
    void render_offscreen_with_secondaries(device_context& immediate) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The transition comes before the pass because Vulkan does not allow an attachment's
        // layout to be changed by a barrier inside one.
        immediate.transition_for_binding(offscreen, bind_flags::render_target);
        immediate.clear_render_target_view(offscreen_rtv, black);
        immediate.state.use_one_render_target();
        immediate.state.render_targets[0] = offscreen_rtv;
        // True announces that the pass is filled from secondary command buffers; the paths that
        // draw directly into their pass give false.
        immediate.begin_render_pass(true);
        std::array<native_command_buffer, 2> recorded{};
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i) {
            // The index is captured by value because the loop variable moves on while the thread
            // runs. The rest is captured by reference, which holds because the threads are joined
            // before this function returns.
            threads.emplace_back([&, i] {
                device_context& context = *contexts[1 + i];
                context.begin_command_list();
                draw_half(context, i);
                context.finish_command_list();
                // The handle is taken once the list is finished and before execute_command_list.
                // Each thread writes its own array element, so no lock is needed.
                recorded[i] = context.native_command_buffer();
                context.execute_command_list();
            });
        }
        // Both handles must be in place before the immediate context reads the array. The buffers
        // then run in index order, left half first, whichever thread finished first.
        for (std::thread& thread : threads) thread.join();
        immediate.execute_secondary_command_lists(2, recorded.data());
        immediate.end_render_pass();
    }

    // Primary path: a render thread records a whole list, the main thread executes it.
    void render_offscreen_on_a_render_thread() {
        device_context& context = *contexts[0];
        // Joined at once, so nothing runs in parallel: the point is that a list recorded on one
        // thread is executed from another, and only after it is complete.
        std::thread([&] {
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            context.begin_command_list();
            context.transition_for_binding(offscreen, bind_flags::render_target);
            context.clear_render_target_view(offscreen_rtv, black);
            context.state.use_one_render_target();
            context.state.render_targets[0] = offscreen_rtv;
            context.begin_render_pass(false);
            draw_half(context, 0);
            draw_half(context, 1);
            context.end_render_pass();
            context.finish_command_list();
        }).join();
        context.execute_command_list();
    }

    // The scaler's copy into the back buffer, which is then handed over for presenting.
    void copy_to_back_buffer(device_context& immediate, vulkan_texture* back_buffer) {
        vulkan_swapchain& chain = device->swapchain();
        // The view is chosen by the swap chain's current image index, so the frame loop must fetch
        // the next back buffer before calling this.
        const native_render_target_view back_view{&chain.render_target_view(chain.image_index())};
        // Each frame's offscreen pass moves the target back to render_target, so this transition
        // to a sampled state is needed every time.
        immediate.transition_for_binding(offscreen, bind_flags::shader_resource);
        immediate.transition_for_binding(native_texture{back_buffer}, bind_flags::render_target);
        immediate.state.use_one_render_target();
        immediate.state.render_targets[0] = back_view;
        immediate.begin_render_pass(false);
        immediate.set_viewport(full_viewport);
        immediate.state.program = scaler;
        immediate.apply_pipeline_state();
        immediate.bind_program_parameters(scaler_table, 0);
        immediate.draw(3, 0);
        immediate.end_render_pass();
        immediate.transition_to_common(native_texture{back_buffer});
    }

    std::unique_ptr<testing::draw_scene> scene;
    std::unique_ptr<constant_buffer_ring> ring;
    std::array<std::unique_ptr<constant_stream_section>, 2> sections;
    std::array<std::unique_ptr<shader_input_source_collection>, 2> geometry_inputs;
    std::unique_ptr<shader_input_source_collection> scaler_inputs;
    native_shading_program geometry;
    native_shading_program scaler;
    native_parameter_binding_table geometry_table;
    native_parameter_binding_table scaler_table;
    native_texture offscreen;
    native_render_target_view offscreen_rtv;
    native_viewport full_viewport;
    std::vector<std::unique_ptr<device_context>> contexts;
};

// Expects tightly packed rows of four bytes a pixel. For (79, 119) the offset is (119 * 160 + 79)
// * 4 = 76476.
std::array<std::uint8_t, 4> pixel(const std::vector<std::uint8_t>& bytes, std::uint32_t x,
                                  std::uint32_t y) {
    const std::size_t at = (std::size_t{y} * width + x) * 4;
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

TEST_P(recording_paths, twelve_frames_reach_the_back_buffer) {
    // Mode 2 counts as a primary mode here, so the two checks below also cover how the vendor
    // choice turns out.
    const bool secondary = GetParam() == 1;
    EXPECT_EQ(device->uses_secondary_command_buffers(), secondary);
    EXPECT_EQ(contexts[0]->uses_secondary_command_buffers(), secondary);
    device_context& immediate = *device->immediate_context();
    std::vector<std::uint8_t> last;
    for (int frame = 0; frame < 12; ++frame) {
        vulkan_texture* back_buffer = device->swapchain().get_next_backbuffer_texture();
        if (secondary) {
            // The immediate list must be open first on this path, because the offscreen pass is
            // recorded into it. On the other path the render thread's list is executed before the
            // immediate one is begun, which puts the offscreen drawing ahead of the copy that
            // samples it.
            immediate.begin_command_list();
            render_offscreen_with_secondaries(immediate);
        } else {
            render_offscreen_on_a_render_thread();
            immediate.begin_command_list();
        }
        copy_to_back_buffer(immediate, back_buffer);
        immediate.finish_command_list();
        immediate.execute_command_list();
        // Read after the copy has been executed and before present() gives the image away.
        if (frame == 11) last = testing::read_texture(*device, *back_buffer);
        device->swapchain().present();
    }
    device->submit_and_wait();
    // Clamped corners of each half are exact texels: red, green / blue, white.
    EXPECT_THAT(pixel(last, 0, 0), ElementsAre(0x00, 0x00, 0xFF, 0xFF));
    // Bytes come in blue, green, red, alpha order, so red reads 00 00 FF FF. Column 79 is the last
    // of the left half.
    EXPECT_THAT(pixel(last, 79, 0), ElementsAre(0x00, 0xFF, 0x00, 0xFF));
    EXPECT_THAT(pixel(last, 0, 119), ElementsAre(0xFF, 0x00, 0x00, 0xFF));
    EXPECT_THAT(pixel(last, 79, 119), ElementsAre(0xFF, 0xFF, 0xFF, 0xFF));
    // Column 80 starts the right half, where the 0.4 tint gives 0.4 * 255 = 102, or 0x66, in each
    // lit channel.
    EXPECT_THAT(pixel(last, 80, 0), ElementsAre(0x00, 0x00, 0x66, 0xFF));
    EXPECT_THAT(pixel(last, 159, 119), ElementsAre(0x66, 0x66, 0x66, 0xFF));
}

INSTANTIATE_TEST_SUITE_P(modes, recording_paths, ::testing::Values(0, 1, 2),
                         [](const auto& info) {
                             return info.param == 0   ? std::string("primary_lists")
                                    : info.param == 1 ? std::string("secondary_buffers")
                                                      : std::string("by_vendor");
                         });

} // namespace
} // namespace vyre::graphics::vulkan
