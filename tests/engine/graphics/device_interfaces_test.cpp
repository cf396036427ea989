#include <gtest/gtest.h>

#include "engine/core/symbol_table.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/viewport.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics {
namespace {

symbol_table& symbols() {
    static symbol_table table;
    return table;
}

using testing::recorded_call;
using testing::recording_device;

class device_interfaces : public ::testing::Test {
protected:
    void SetUp() override { device.log.clear(); }

    recording_device device;
};

TEST_F(device_interfaces, base_bind_parameters_forwards_once_unchanged) {
    const auto* own = reinterpret_cast<const shader_input_source_collection*>(0x10);
    const auto* shared = reinterpret_cast<const shader_input_source_collection*>(0x20);
    const std::array<const shader_input_source_collection*, 2> inputs{own, shared};
    const native_parameter_binding_table table{reinterpret_cast<void*>(100)};
    const native_shading_program program{reinterpret_cast<void*>(200)};

    device.bind_parameters(table, inputs, program, 7);

    EXPECT_EQ(device.log.calls(),
              (std::vector<recorded_call>{{"bind_parameters_native", "100 2 200 7"}}));
    ASSERT_EQ(device.bound_inputs.size(), 1u);
    EXPECT_EQ(device.bound_inputs[0],
              (std::vector<const shader_input_source_collection*>{own, shared}));
}

TEST_F(device_interfaces, base_device_slots_do_nothing) {
    EXPECT_FALSE(device.get_framebuffer({reinterpret_cast<void*>(1)}, {}));
    device.next_gpu();
    device.begin_parameter_binding({reinterpret_cast<void*>(1)});
    device.end_parameter_binding({reinterpret_cast<void*>(1)});
    EXPECT_TRUE(device.log.calls().empty());
}

TEST_F(device_interfaces, base_context_slots_answer_defaults_and_record_nothing) {
    device_context& context = *device.immediate_context();
    const native_command_buffer buffers[1]{};
    context.execute_secondary_command_lists(1, buffers);
    EXPECT_FALSE(context.native_command_buffer());
    context.begin_render_pass(true);
    context.end_render_pass();
    EXPECT_FALSE(context.uses_secondary_command_buffers());
    EXPECT_TRUE(context.discard_view(native_render_target_view{reinterpret_cast<void*>(1)}));
    context.flush_parameter_bindings({reinterpret_cast<void*>(1)});
    context.reserved_hook_24();
    context.reserved_hook_25();
    context.finish_texture_use({reinterpret_cast<void*>(1)});
    context.finish_buffer_use({reinterpret_cast<void*>(1)});
    context.unbind_pixel_shader_resources();

    EXPECT_TRUE(static_cast<testing::recording_context&>(context).log.calls().empty());
    EXPECT_TRUE(device.log.calls().empty());
}

TEST_F(device_interfaces, contexts_know_their_device_and_kind) {
    auto deferred = device.create_device_context();
    EXPECT_EQ(deferred->device, &device);
    EXPECT_TRUE(deferred->deferred);
    EXPECT_FALSE(device.immediate_context()->deferred);
    EXPECT_EQ(deferred->draw_count, 0u);
}

TEST_F(device_interfaces, base_create_input_layout_returns_one_empty_layout) {
    input_layout_desc_builder builder(symbols(), 1);
    builder.add_element("POSITION", 0, 6);
    const input_layout_desc desc = builder.build();
    resource_factory& factory = *device.resource_factory();

    input_layout* first = factory.create_input_layout(desc, {});
    EXPECT_NE(first, nullptr);
    const native_vertex_shader other_shader{reinterpret_cast<void*>(5)};
    EXPECT_EQ(factory.create_input_layout(input_layout_desc{}, other_shader), first);
}

TEST_F(device_interfaces, get_sampler_shares_one_sampler_per_description) {
    resource_factory& factory = *device.resource_factory();
    sampler_desc desc;
    desc.filter = 0x55;
    const auto first = factory.get_sampler(desc);
    const auto second = factory.get_sampler(desc);
    desc.max_lod = 3.0f;
    const auto third = factory.get_sampler(desc);

    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(device.log.named("create_sampler").size(), 2u);
}

TEST_F(device_interfaces, views_and_resources_convert_to_their_generic_handles) {
    const native_buffer buffer{reinterpret_cast<void*>(3)};
    const native_resource as_resource = buffer;
    const native_shader_resource_view view{reinterpret_cast<void*>(4)};
    device.destroy_view(view);
    EXPECT_EQ(as_resource.pointer, buffer.pointer);
    EXPECT_EQ(device.log.calls(), (std::vector<recorded_call>{{"destroy_view", "4"}}));
}

TEST_F(device_interfaces, destroy_shader_knows_the_stage) {
    device.destroy_shader(native_pixel_shader{reinterpret_cast<void*>(6)});
    device.destroy_shader(native_vertex_shader{reinterpret_cast<void*>(7)});
    EXPECT_EQ(device.log.calls(), (std::vector<recorded_call>{{"destroy_shader", "6 1"},
                                                              {"destroy_shader", "7 0"}}));
}

TEST_F(device_interfaces, viewport_object_destroys_its_viewport_once) {
    {
        viewport_object first(device, viewport{0, 0, 640, 480, 0, 1});
        viewport_object moved(std::move(first));
        EXPECT_TRUE(moved.native());
        EXPECT_FALSE(first.native());
    }
    EXPECT_EQ(device.log.names(),
              (std::vector<std::string>{"create_viewport", "destroy_viewport"}));
}

} // namespace
} // namespace vyre::graphics
