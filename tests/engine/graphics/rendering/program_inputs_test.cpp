// Which inputs the three programs are made from and where each lands on Vulkan: the render
// program's three collections, merged, give exactly the back-end's layout plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/render_program.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/texture_scaler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_pipeline.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

using vulkan::program_input_kind;

// "slot kind set/binding" per input, in program_inputs_of order.
std::vector<std::string> placed(const shader_input_source_collection& inputs) {
    std::vector<std::string> rows;
    // A row such as "2 cb 0/1" means slot 2, a constant buffer, in set 0 at binding 1. The order
    // of the rows is part of what the tests compare.
    for (const vulkan::program_input& input : vulkan::program_inputs_of(inputs)) {
        rows.push_back(std::to_string(input.slot) +
                       (input.kind == program_input_kind::constant_buffer ? " cb " : " tex ") +
                       std::to_string(input.set) + "/" + std::to_string(input.binding));
    }
    return rows;
}

// Builds a Vulkan scene on a recording device. The members depend on each other in declaration
// order: services uses the device and the scene uses both, so the scene is also destroyed first.
class program_inputs : public ::testing::Test {
protected:
    program_inputs() : services(device, platform::vulkan, 1, 3) {
        made = testing::build_test_scene(device, services);
        made.drawn->create_update_tasks();
    }

    graphics::testing::recording_device device;
    testing::render_services services;
    testing::test_scene made;
};

TEST_F(program_inputs, render_program_lands_on_the_three_sets) {
    const auto program = make_render_program(services.registry, services.symbols, device, *made.drawn);
    // Set 0 numbers its buffers and textures in one sequence: bindings 0 and 1 are constant
    // buffers, 2 and 3 are textures. Sets 1 and 2 hold one input each, both from slot 0, so a slot
    // number alone does not tell the place.
    EXPECT_EQ(placed(*program->inputs),
              (std::vector<std::string>{"0 cb 1/0", "1 cb 0/0", "2 cb 0/1", "0 tex 2/0",
                                        "1 tex 0/2", "2 tex 0/3"}));
    // The program is made with the first item of the first group as its sample, so slot 0 must
    // hold that item's own constants. The cast makes both sides pointers to the same base type.
    const geometry& item = *made.drawn->groups().front()->items().front();
    EXPECT_EQ(program->inputs->find_constant_buffer(0),
              static_cast<const constant_buffer*>(&item.constants()));
    EXPECT_NE(program->inputs->find_sampler(0), nullptr);
    EXPECT_NE(program->inputs->find_sampler(1), nullptr);
}

// Without its kind word the camera block would land on (0, 0) beside the light constants,
// and the Vulkan program could not be laid out.
TEST_F(program_inputs, a_camera_block_without_its_binding_record_is_refused) {
    const geometry& item = *made.drawn->groups().front()->items().front();
    shader_input_source_collection_builder camera;
    // Any buffer will do here, as only the place matters. Slot 2 is added without the kind word
    // that carries its set and binding.
    camera.add_constant_buffer(2, &item.constants());
    const auto block = camera.build();
    // The array holds plain pointers, so the built camera block has to stay alive until the merge
    // is done.
    const shader_input_source_collection* sample[] = {block.get(), &made.drawn->lights().light_sources(),
                                                      &item.render_inputs()};
    const auto merged = merge_shader_inputs(sample);
    EXPECT_THROW(vulkan::plan_program_layout(vulkan::program_inputs_of(*merged), true),
                 vulkan::vulkan_error);
}

TEST_F(program_inputs, depth_program_reads_no_texture) {
    // Both buffers keep the places they have in the render program: slot 0 at 1/0 and slot 1 at
    // 0/0.
    EXPECT_EQ(placed(made.drawn->lights().depth_program_inputs()),
              (std::vector<std::string>{"0 cb 1/0", "1 cb 0/0"}));
}

TEST_F(program_inputs, scaler_reads_one_texture) {
    auto target = made.colours[1];
    texture_scaler scaler(services.registry, services.symbols, target);
    // Texture slot 0 sits at 0/0 here but at 2/0 in the render program; the place comes with the
    // input and is not fixed by the slot.
    EXPECT_EQ(placed(scaler.sources()), (std::vector<std::string>{"0 tex 0/0"}));
}

TEST_F(program_inputs, geometries_pair_each_texture_with_the_bilinear_sampler) {
    const auto& items = made.drawn->groups().front()->items();
    const shader_input_source_collection& render = items[0]->render_inputs();
    // Both lookups are asserted first, because the lines below read the view and the sampler out
    // of the results.
    ASSERT_TRUE(render.find_texture_and_sampler(0));
    ASSERT_TRUE(render.find_texture_and_sampler(2));
    EXPECT_EQ(render.find_texture_and_sampler(2).view, made.asset->shader_resource_view());
    EXPECT_EQ(render.find_sampler(0), render.find_texture_and_sampler(0).paired_sampler);
    EXPECT_EQ(render.lists().vertex_buffers.size(), 1u);
    EXPECT_EQ(render.lists().index_buffers.size(), 1u);
    const shader_input_source_collection& depth = items[0]->depth_inputs();
    EXPECT_FALSE(depth.find_texture_and_sampler(0));
    // The depth inputs leave out the texture but keep the item constants in set 1 at binding 0,
    // matching the row "0 cb 1/0" of the depth program.
    EXPECT_EQ(depth.find_constant_buffer_kind(0), make_binding_kind(1, 0));
    // Two geometries in a row: the second starts where the first ends.
    EXPECT_EQ(items[1]->first_vertex(), items[0]->first_vertex() + items[0]->vertex_count());
    EXPECT_EQ(items[1]->first_index(), items[0]->first_index() + items[0]->index_count());
    EXPECT_TRUE(items[0]->render_vertices().empty()) << "the CPU copies go after upload";
}

} // namespace
} // namespace vyre::graphics::rendering
