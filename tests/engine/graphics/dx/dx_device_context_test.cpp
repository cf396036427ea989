#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/typed_shader.h"
#include "platform/faults.h"
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"
#include "tests/engine/graphics/dx/support/dx_draw_scene.h"

namespace vyre::graphics::dx {
namespace {

using graphics::testing::draw_scene;
using testing::dx_device_test;

class dx_context : public dx_device_test {
protected:
    void SetUp() override {
        dx_device_test::SetUp();
        make_scene();
    }
    void TearDown() override {
        release_scene();
        dx_device_test::TearDown();
    }
    void make_scene() {
        scene = testing::make_draw_scene(*device);
        program = std::make_unique<shading_program>(
            *device, std::make_shared<vertex_shader>(*device, device->create_vertex_shader(testing::geometry_vs, "VS", "geometry", {})),
            std::make_shared<pixel_shader>(*device, device->create_pixel_shader(testing::geometry_ps, "PS", "geometry", {})),
            *empty_inputs, scene->quad_layout, true, false, false);
        layout = device->resource_factory()->create_input_layout(scene->quad_layout,
                                                                 program->vertex()->native());
    }
    void release_scene() {
        table_inputs.reset();
        section.reset();
        ring.reset();
        if (table) device->destroy_parameter_binding_table(table);
        table = {};
        program.reset();
        scene.reset();
    }
    // One binding entry for the geometry program: a constant section and the scene texture.
    void prepare_bindings() {
        scene->registry.set(&scene->ring_size);
        ring = std::make_unique<constant_buffer_ring>(scene->registry, *device, 1 << 12);
        section = std::make_unique<constant_stream_section>(*device, *ring, 32);
        ring->map_current(*device->immediate_context());
        section->map(*device->immediate_context());
        ring->unmap_and_advance();
        table_inputs = scene->geometry_inputs(*section, scene->texture_view);
        const shader_input_source_collection* list[] = {table_inputs.get()};
        table = device->create_parameter_binding_table(1, 0, program->native());
        device->bind_parameters(table, list, program->native(), 0);
    }
    win32::ID3D11DeviceContext* native_immediate() { return device->native_immediate_context(); }
    std::vector<std::string> immediate_calls() { return win32::d3d11_test::take_call_log(native_immediate()); }
    // A pass's state: one target, the geometry program and its quad.
    void fill_state(device_context& context, native_render_target_view target) {
        context.state.use_one_render_target();
        context.state.render_targets[0] = target;
        context.state.primitive_topology = primitive_topology::triangle_list;
        context.state.program = program->native();
        context.state.input_layout = layout;
        context.state.set_vertex_buffer(scene->quad_vertices, 16, 0);
        context.state.index_buffer = scene->quad_indices;
    }

    std::unique_ptr<shader_input_source_collection> empty_inputs =
        shader_input_source_collection_builder().build();
    std::unique_ptr<draw_scene> scene;
    std::unique_ptr<shading_program> program;
    input_layout* layout = nullptr;
    std::unique_ptr<constant_buffer_ring> ring;
    std::unique_ptr<constant_stream_section> section;
    std::unique_ptr<shader_input_source_collection> table_inputs;
    native_parameter_binding_table table{};
};

TEST_F(dx_context, state_is_issued_once_and_buffers_every_time) {
    device_context& context = *device->immediate_context();
    const native_render_target_view target = scene->target_view(scene->make_target(8, 8));
    fill_state(context, target);
    win32::d3d11_test::enable_call_log(native_immediate(), true);
    context.apply_pipeline_state();
    EXPECT_EQ(immediate_calls(), (std::vector<std::string>{"OMSetRenderTargets(1)", "IASetPrimitiveTopology(4)",
                                                           "IASetInputLayout", "PSSetShader", "VSSetShader",
                                                           "IASetVertexBuffers(0, 1)", "IASetIndexBuffer(57)"}));
    context.apply_pipeline_state();
    EXPECT_TRUE(immediate_calls().empty());
    context.apply_buffers();
    context.apply_buffers();
    EXPECT_EQ(immediate_calls().size(), 4u);

    // Three streams down to one: the two no longer used are bound to null.
    context.state.vertex_buffers = {scene->quad_vertices, scene->quad_vertices, scene->quad_vertices};
    context.state.vertex_strides = {16, 16, 16};
    context.state.vertex_offsets = {0, 0, 0};
    context.apply_pipeline_state();
    context.state.set_vertex_buffer(scene->quad_vertices, 16, 0);
    context.apply_pipeline_state();
    context.apply_pipeline_state();
    EXPECT_EQ(immediate_calls(), (std::vector<std::string>{"IASetVertexBuffers(0, 3)", "IASetVertexBuffers(0, 3)"}));
    context.clear_state();
}

TEST_F(dx_context, constant_data_binds_by_the_device_s_offset_rules) {
    const struct {
        bool use_device1;
        win32::BOOL driver_command_lists;
        bool deferred;
        std::vector<std::string> calls;
    } cases[] = {
        {true, win32::TRUE, false, {"PSSetConstantBuffers1(0, 1)", "VSSetConstantBuffers1(0, 1)"}},
        {true, win32::FALSE, true,
         {"PSSetConstantBuffers(0, 1) null", "PSSetConstantBuffers1(0, 1)", "VSSetConstantBuffers(0, 1) null",
          "VSSetConstantBuffers1(0, 1)"}},
        {false, win32::TRUE, false, {"PSSetConstantBuffers(0, 1)", "VSSetConstantBuffers(0, 1)"}},
    };
    for (const auto& c : cases) {
        release_scene();
        win32::d3d11_test::runtime_options runtime;
        runtime.driver_command_lists = c.driver_command_lists;
        recreate(runtime, c.use_device1);
        make_scene();
        scene->registry.set(&scene->ring_size);
        constant_buffer_ring ring(scene->registry, *device, 1 << 16);
        std::vector<std::unique_ptr<constant_stream_section>> sections;
        std::vector<std::unique_ptr<shader_input_source_collection>> inputs;
        const auto table = device->create_parameter_binding_table(3, 0, program->native());
        std::unique_ptr<device_context> deferred_context = c.deferred ? device->create_device_context() : nullptr;
        device_context& context = c.deferred ? *deferred_context : *device->immediate_context();
        if (ring.has_buffers()) ring.map_current(*device->immediate_context());
        for (int i = 0; i < 3; ++i) {
            sections.push_back(std::make_unique<constant_stream_section>(*device, ring, 32));
            sections.back()->map(*device->immediate_context());
            sections.back()->unmap(*device->immediate_context());
            inputs.push_back(scene->geometry_inputs(*sections.back(), scene->texture_view));
            const shader_input_source_collection* list[] = {inputs.back().get()};
            device->bind_parameters(table, list, program->native(), i);
        }
        if (ring.has_buffers()) ring.unmap_and_advance();
        win32::ID3D11DeviceContext* native = static_cast<dx_device_context&>(context).native();
        win32::d3d11_test::enable_call_log(native, true);
        win32::d3d11_test::enable_draw_records(native_immediate(), true);
        const native_render_target_view target = scene->target_view(scene->make_target(8, 8));
        fill_state(context, target);
        context.apply_pipeline_state();
        win32::d3d11_test::take_call_log(native);
        for (int i = 0; i < 3; ++i) {
            context.bind_program_parameters(table, i);
            if (i == 0) {
                std::vector<std::string> calls = win32::d3d11_test::take_call_log(native);
                EXPECT_EQ(calls.front(), "PSSetShaderResources(0, 1)");
                calls.erase(calls.begin(), calls.begin() + 2);
                EXPECT_EQ(calls, c.calls) << c.use_device1 << c.driver_command_lists;
            }
            context.draw_indexed(6, 0, 0);
        }
        context.finish_command_list();
        context.execute_command_list();
        // Each draw sees its own section: 256-byte windows with offsets, own buffers without.
        const auto records = win32::d3d11_test::take_draw_records(native_immediate());
        ASSERT_EQ(records.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const auto& window = records[i].vertex_constants[0];
            if (ring.has_buffers()) {
                EXPECT_EQ(window.first, sections[i]->offset() / 16);
                EXPECT_EQ(window.count, 16u);
            } else {
                EXPECT_EQ(window.buffer, buffer_of(sections[i]->native()));
                EXPECT_EQ(window.count, 0u);
            }
        }
        context.clear_state();
        deferred_context.reset();
        device->destroy_parameter_binding_table(table);
    }
}

TEST_F(dx_context, lists_run_in_the_order_executed_and_reset_the_immediate_shadow) {
    const native_render_target_view target = scene->target_view(scene->make_target(8, 8));
    prepare_bindings();
    auto a = device->create_device_context();
    auto b = device->create_device_context();
    for (auto* context : {a.get(), b.get()}) {
        fill_state(*context, target);
        context->apply_pipeline_state();
        context->bind_program_parameters(table, 0);
    }
    for (std::uint32_t i = 1; i <= 3; ++i) a->draw(i, 0);
    for (std::uint32_t i = 10; i <= 11; ++i) b->draw(i, 0);
    a->finish_command_list();
    b->finish_command_list();
    win32::d3d11_test::enable_draw_records(native_immediate(), true);
    device_context& immediate = *device->immediate_context();
    fill_state(immediate, target);
    immediate.apply_pipeline_state();
    b->execute_command_list();
    a->execute_command_list();
    std::vector<std::uint32_t> order;
    for (const auto& r : win32::d3d11_test::take_draw_records(native_immediate())) order.push_back(r.count);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{10, 11, 1, 2, 3}));
    // The list reset the immediate native state, so the same block is issued again.
    win32::d3d11_test::enable_call_log(native_immediate(), true);
    immediate.apply_pipeline_state();
    EXPECT_EQ(immediate_calls().size(), 7u);
    // On the immediate context finishing and executing do nothing.
    immediate.finish_command_list();
    immediate.execute_command_list();
    EXPECT_TRUE(immediate_calls().empty());
    immediate.clear_state();
}

TEST_F(dx_context, map_returns_the_store_at_the_offset_and_failures_name_the_call) {
    buffer dynamic(*device, buffer_desc{256, resource_usage::dynamic, bind_flags::vertex_buffer, 0, 0}, nullptr);
    device_context& context = *device->immediate_context();
    const mapped_subresource first = context.map(dynamic.native(), 0, map_type::write_discard, 0, 256, 0);
    context.unmap(dynamic.native(), 0);
    const mapped_subresource at = context.map(dynamic.native(), 0, map_type::write_discard, 0, 256, 64);
    context.unmap(dynamic.native(), 0);
    EXPECT_EQ(static_cast<unsigned char*>(at.data), static_cast<unsigned char*>(first.data) + 64);
    win32::faults::fail_next("Map", static_cast<win32::DWORD>(win32::E_OUTOFMEMORY));
    try {
        context.map(dynamic.native(), 0, map_type::write_discard, 0, 256, 0);
        ADD_FAILURE() << "mapped";
    } catch (const function_error& error) {
        EXPECT_EQ(error.result(), win32::E_OUTOFMEMORY);
        EXPECT_NE(std::string(error.what()).find("m_native->Map( dx_ptr<ID3D11Resource>(resource.data()), "
                                                 "subresource, static_cast<D3D11_MAP>(type), flags, &native)"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(dx_context, discard_view_discards_clears_a_target_or_does_nothing) {
    const struct {
        bool has_11_1;
        bool multi_gpu;
        std::vector<std::string> target_calls;
        std::vector<std::string> depth_calls;
    } cases[] = {
        {true, false, {"DiscardView"}, {"DiscardView"}},
        {false, true, {"ClearRenderTargetView"}, {}},
        {false, false, {}, {}},
    };
    for (const auto& c : cases) {
        release_scene();
        win32::d3d11_test::runtime_options runtime;
        runtime.has_11_1 = c.has_11_1;
        recreate(runtime, c.has_11_1, c.has_11_1 ? 0xb100 : 0xb000);
        make_scene();
        dx_device_context context(*device, device->native_immediate_context(), c.multi_gpu, false);
        const native_render_target_view target = scene->target_view(scene->make_target(8, 8));
        texture_desc depth_desc;
        depth_desc.width = depth_desc.height = 8;
        depth_desc.mip_levels = depth_desc.array_size = depth_desc.sample_count = 1;
        depth_desc.format = 55;
        depth_desc.bind_flags = bind_flags::depth_stencil;
        const native_texture depth = device->create_texture(depth_desc, nullptr);
        const native_depth_stencil_view depth_view = device->create_depth_stencil_view(depth, nullptr);
        win32::d3d11_test::enable_call_log(native_immediate(), true);
        EXPECT_TRUE(context.discard_view(target));
        EXPECT_EQ(immediate_calls(), c.target_calls);
        EXPECT_TRUE(context.discard_view(depth_view));
        EXPECT_EQ(immediate_calls(), c.depth_calls) << "a depth view is never cleared as a target";
        device->destroy_view(depth_view);
        device->destroy_texture(depth);
    }
}

TEST_F(dx_context, unbinding_pixel_resources_nulls_what_bindings_set) {
    prepare_bindings();
    device_context& context = *device->immediate_context();
    context.unbind_pixel_shader_resources();
    win32::d3d11_test::enable_call_log(native_immediate(), true);
    context.bind_program_parameters(table, 0);
    immediate_calls();
    context.unbind_pixel_shader_resources();
    context.unbind_pixel_shader_resources();
    EXPECT_EQ(immediate_calls(), std::vector<std::string>{"PSSetShaderResources(0, 1)"});
    context.clear_state();
}

// Ring sections are mapped from the update tasks on worker threads: safe only because they
// make no runtime call. Sections with buffers of their own do, and the debug tier catches
// two threads inside the immediate context.
TEST_F(dx_context, sections_map_in_parallel_only_inside_the_ring) {
    {
        scene->registry.set(&scene->ring_size);
        constant_buffer_ring shared(scene->registry, *device, 1 << 16);
        std::vector<std::unique_ptr<constant_stream_section>> sections;
        for (int i = 0; i < 8; ++i) {
            sections.push_back(std::make_unique<constant_stream_section>(*device, shared, 128));
        }
        device_context& immediate = *device->immediate_context();
        shared.map_current(immediate);
        win32::d3d11_test::enable_call_log(native_immediate(), true);
        std::vector<std::thread> threads;
        for (auto& mapped : sections) threads.emplace_back([&] { mapped->map(immediate); });
        for (auto& thread : threads) thread.join();
        EXPECT_TRUE(immediate_calls().empty());
        shared.unmap_and_advance();
        win32::d3d11_test::enable_call_log(native_immediate(), false);
    }
    release_scene();
    recreate({}, false);
    make_scene();
    constant_buffer_ring plain(scene->registry, *device, 1 << 16);
    ASSERT_FALSE(plain.has_buffers());
    constant_stream_section first(*device, plain, 128);
    constant_stream_section second(*device, plain, 128);
    // The first map stays inside the context until the second thread has tried to enter.
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool tried = false;
    win32::d3d11_test::set_guarded_call_hook(native_immediate(), [&] {
        std::unique_lock lock(mutex);
        if (inside) return;
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return tried; });
    });
    device_context& context = *device->immediate_context();
    std::thread worker([&] { first.map(context); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return inside; });
    }
    EXPECT_THROW(second.map(context), function_error);
    {
        std::lock_guard lock(mutex);
        tried = true;
    }
    changed.notify_all();
    worker.join();
    win32::d3d11_test::set_guarded_call_hook(native_immediate(), {});
    first.unmap(context);
    const std::vector<std::string> messages = take_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("CORRUPTED_MULTITHREADING"), std::string::npos) << messages[0];
}

} // namespace
} // namespace vyre::graphics::dx
