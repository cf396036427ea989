/*
 * Checks the calls that the texture scaler records on two platforms, and what a renderer creates
 * and destroys when it is resized. Commands are read from the log of the recording context, object
 * creation and destruction from the log of the device. Both logs are cleared just before the step
 * under test, so earlier setup does not count.
 */
#include "engine/graphics/rendering/texture_scaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/rendering/scene_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/viewport.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

using graphics::testing::recording_context;
using graphics::testing::recording_device;

// Makes a 64 x 32 target without initial contents. The bind flags vary because the scaler's input
// must also be readable by a shader, while its output is only rendered to.
std::shared_ptr<texture> target_of(device& owner, std::uint32_t bind) {
    texture_desc desc;
    desc.width = 64;
    desc.height = 32;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 87;
    desc.bind_flags = bind;
    return std::make_shared<texture>(owner, desc, nullptr);
}

std::vector<std::string> scaler_calls(platform target) {
    graphics::testing::recording_device_options options;
    options.record_render_passes = true;
    recording_device device(options);
    testing::render_services services(device, target, 1, 2);
    const auto colour = target_of(device, bind_flags::render_target | bind_flags::shader_resource);
    const auto output = target_of(device, bind_flags::render_target);
    texture_scaler scaler(services.registry, services.symbols, colour);
    scaler.set_output_viewport(std::make_shared<viewport_object>(device, viewport{0, 0, 64, 32, 0, 1}));
    // The cast holds because a recording_device hands out recording contexts; the log is not part
    // of the general interface.
    auto& immediate = static_cast<recording_context&>(*device.immediate_context());
    // Drops whatever building the scaler has logged, so the result holds the calls of record
    // alone.
    immediate.log.clear();
    scaler.record(immediate, *output);
    return immediate.log.names();
}

// Direct3D 11 tracks resource states itself, so no transition appears, and the list is not begun
// here either. The log ends with the draw, which leaves finishing and executing to the caller.
TEST(texture_scaler, direct3d_11_draws_into_the_list_as_it_stands) {
    EXPECT_EQ(scaler_calls(platform::directx11),
              (std::vector<std::string>{"clear_state", "apply_pipeline_state",
                                        "bind_program_parameters", "set_viewport",
                                        "begin_render_pass", "draw"}));
}

// The two transitions, one for the colour input and one for the output, come before any binding,
// as Direct3D 12 needs a resource in the right state before it is used.
TEST(texture_scaler, direct3d_12_begins_the_list_and_moves_both_textures) {
    EXPECT_EQ(scaler_calls(platform::directx12),
              (std::vector<std::string>{"begin_command_list", "transition_for_binding",
                                        "transition_for_binding", "clear_state",
                                        "apply_pipeline_state", "bind_program_parameters",
                                        "set_viewport", "begin_render_pass", "draw"}));
}

int count(const graphics::testing::call_log& log, const std::string& name) {
    return static_cast<int>(log.named(name).size());
}

// A resize waits for the GPU, then builds the new targets and scaler and lets the old go:
// every program and binding table made is destroyed again but the current ones.
TEST(texture_scaler, a_resize_replaces_the_scaler) {
    recording_device device;
    testing::render_services services(device, platform::directx11, 1, 2);
    const auto made = testing::build_test_scene(device, services);
    scene_renderer renderer(services.registry, device, services.symbols);
    // Runs before the log is cleared, so programs and tables made for the scene do not enter the
    // counts.
    renderer.prepare(*made.drawn);
    device.log.clear();
    renderer.resize({0, 0, 64, 32, 0, 1}, {64, 32});
    renderer.resize({0, 0, 128, 64, 0, 1}, {128, 64});
    const auto& log = device.log;
    // Waiting has to come first, since the GPU may still be using the targets that are about to be
    // released.
    EXPECT_EQ(log.calls().front().name, "submit_and_wait");
    EXPECT_EQ(count(log, "submit_and_wait"), 2);
    EXPECT_EQ(count(log, "create_shading_program"), 2);
    // The first resize has no older scaler to drop, so two resizes create two programs and destroy
    // one. At two tables per scaler, that makes four created and two destroyed. The renderer is
    // still alive here, so its current scaler is not among them.
    EXPECT_EQ(count(log, "destroy_shading_program"), 1);
    EXPECT_EQ(count(log, "create_parameter_binding_table"), 4);
    EXPECT_EQ(count(log, "destroy_parameter_binding_table"), 2);
    EXPECT_EQ(renderer.colour_target()->desc().width, 128u);
}

} // namespace
} // namespace vyre::graphics::rendering
