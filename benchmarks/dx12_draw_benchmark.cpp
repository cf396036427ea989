// CPU cost per draw on the software Direct3D 12 device: the engine's path (bind the draw's
// parameters, record their root arguments, apply the buffers, draw_indexed) beside the same
// native calls recorded by hand, deferred recording on several threads, and the replay of a
// recorded list by the queue at each validation level, which stands in for the GPU's work.
// Each draw has its own constants in the constant ring, bound as a root constant-buffer
// address, and samples one texture. What is measured is the engine plus the software layer,
// not a GPU driver; nothing sleeps or skips the replay. The argument is the number of draws
// per iteration.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/draw_sections.h"
#include "engine/core/globals.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/dx12_device_context.h"
#include "engine/graphics/dx12/dx12_parameter_binding.h"
#include "engine/graphics/dx12/dx12_pipeline.h"
#include "engine/graphics/dx12/dx12_resources.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "platform/d3d12/test_api.h"

namespace {

using namespace vyre;
using namespace vyre::graphics;
using namespace vyre::graphics::dx12;
using namespace vyre::benchmarks;

constexpr int max_draws = 10000;
constexpr int max_threads = 8;
constexpr std::uint32_t target_size = 64;

// The queue runs each batch on the thread that submits it, so a replay is measured where it
// runs; validation starts off.
bool software_runtime() {
    win32::d3d12_test::runtime_options options;
    options.mode = win32::d3d12_test::gpu_mode::synchronous;
    options.level = win32::d3d12_test::validation_level::off;
    win32::d3d12_test::set_runtime(options);
    return true;
}

// Everything the loops draw with, made once through the engine's device.
struct draw_environment {
    draw_environment() : configured(software_runtime()), device(&registry) {
        registry.set(&ring_size);
        const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
        device.initialize(win32::D3D_DRIVER_TYPE_HARDWARE, 1, &level, false);
        const std::vector<std::uint8_t> texels(4 * 4 * 4, 200);
        const subresource_data data{texels.data(), 16, 64};
        texture = device.create_texture(texture_of(4, 28, bind_flags::shader_resource), &data);
        texture_view = device.create_shader_resource_view(texture, nullptr);
        target = device.create_texture(texture_of(target_size, 28, bind_flags::render_target), nullptr);
        target_view = device.create_render_target_view(target, nullptr);
        viewport area;
        area.width = area.height = target_size;
        area.max_depth = 1.0f;
        full_viewport = device.create_viewport(area);

        const quad_buffers quad = create_quad(device);
        vertex_buffer = quad.vertices;
        index_buffer = quad.indices;
        layout = quad_layout();
        layout.hash = input_layout_hash(layout);

        constants = std::make_unique<draw_sections>(registry, device, texture_view, max_draws);
        vertex_shader = device.create_vertex_shader(hlsl_vertex_text, "VS", "", {});
        pixel_shader = device.create_pixel_shader(hlsl_pixel_text, "PS", "", {});
        program = device.create_shading_program(vertex_shader, pixel_shader, *constants->collections[0], layout,
                                                true, false, false);
        table = device.create_parameter_binding_table(max_draws, 0, program);
        for (int i = 0; i < max_draws; ++i) bind(i);
        device.end_parameter_binding(table);
        for (int t = 0; t < max_threads; ++t) deferred.push_back(device.create_device_context());
        // The target stays a render target: explicit states do not decay.
        device_context& immediate = *device.immediate_context();
        immediate.begin_command_list();
        immediate.transition_for_binding(target, bind_flags::render_target);
        immediate.finish_command_list();
        immediate.execute_command_list();
        device.submit_and_wait();
    }

    ~draw_environment() {
        deferred.clear();
        device.destroy_parameter_binding_table(table);
        device.destroy_shading_program(program);
        device.destroy_shader(vertex_shader);
        device.destroy_shader(pixel_shader);
        constants.reset();
        device.destroy_buffer(vertex_buffer);
        device.destroy_buffer(index_buffer);
        device.destroy_viewport(full_viewport);
        device.destroy_view(target_view);
        device.destroy_texture(target);
        device.destroy_view(texture_view);
        device.destroy_texture(texture);
    }

    void bind(int i) { constants->bind(device, table, program, i); }

    // A fresh list on `context` with the pass's target, viewport, program and buffers set.
    void begin_pass(device_context& context) {
        context.begin_command_list();
        context.state.use_one_render_target();
        context.state.render_targets[0] = target_view;
        context.state.primitive_topology = primitive_topology::triangle_list;
        context.state.program = program;
        context.state.set_vertex_buffer(vertex_buffer, 8, 0);
        context.state.index_buffer = index_buffer;
        context.set_viewport(full_viewport);
        context.apply_pipeline_state();
    }

    void record_draws(device_context& context, int draws) {
        begin_pass(context);
        for (int i = 0; i < draws; ++i) {
            context.bind_program_parameters(table, i);
            context.apply_buffers();
            context.draw_indexed(6, 0, 0);
        }
        context.finish_command_list();
    }

    bool configured;
    globals registry;
    dx12_device device;
    constant_buffer_ring_size ring_size{4};
    native_texture texture;
    native_shader_resource_view texture_view;
    native_texture target;
    native_render_target_view target_view;
    native_viewport full_viewport;
    native_buffer vertex_buffer;
    native_buffer index_buffer;
    input_layout_desc layout;
    std::unique_ptr<draw_sections> constants;
    native_vertex_shader vertex_shader;
    native_pixel_shader pixel_shader;
    native_shading_program program;
    native_parameter_binding_table table;
    std::vector<std::unique_ptr<device_context>> deferred;
};

draw_environment* environment = nullptr;

// The engine's per-draw path on the immediate context. With `bind_each_draw` off the
// entries stay as bound in setup, which leaves the engine's recording alone.
void record_engine_draws(benchmark::State& state, bool bind_each_draw) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    device_context& context = *env.device.immediate_context();
    for (auto _ : state) {
        env.begin_pass(context);
        for (int i = 0; i < draws; ++i) {
            if (bind_each_draw) env.bind(i);
            context.bind_program_parameters(env.table, i);
            context.apply_buffers();
            context.draw_indexed(6, 0, 0);
        }
        context.finish_command_list();
    }
    if (bind_each_draw) env.device.end_parameter_binding(env.table);
    set_per_draw_counter(state, draws);
}

void engine_draws(benchmark::State& state) { record_engine_draws(state, true); }
void engine_draws_prebound(benchmark::State& state) { record_engine_draws(state, false); }

struct raw_list {
    win32::com_ptr<win32::ID3D12CommandAllocator> allocator;
    win32::com_ptr<win32::ID3D12GraphicsCommandList> list;
};

raw_list make_raw_list(win32::ID3D12Device* device) {
    raw_list made;
    device->CreateCommandAllocator(win32::D3D12_COMMAND_LIST_TYPE_DIRECT, IID_PPV_ARGS(made.allocator.receive()));
    device->CreateCommandList(1, win32::D3D12_COMMAND_LIST_TYPE_DIRECT, made.allocator.get(), nullptr,
                              IID_PPV_ARGS(made.list.receive()));
    return made;
}

// The same draws recorded by hand on a list of the layer: the engine's pipeline, root
// signature, constant addresses and tables, nothing else.
void record_raw(draw_environment& env, win32::ID3D12GraphicsCommandList* list, int draws) {
    const auto& program = *static_cast<const dx12_program*>(env.program.pointer);
    const auto& table = *static_cast<const dx12_binding_table*>(env.table.pointer);
    const auto& target_view = *static_cast<const dx12_view*>(env.target_view.pointer);
    const auto& vertices = *static_cast<const dx12_resource*>(env.vertex_buffer.pointer);
    const auto& indices = *static_cast<const dx12_resource*>(env.index_buffer.pointer);
    win32::ID3D12DescriptorHeap* heaps[] = {env.device.sampler_heap().native(), env.device.online_heap().native()};
    list->SetDescriptorHeaps(2, heaps);
    list->SetPipelineState(program.pipeline_state.get());
    list->IASetPrimitiveTopology(4);
    list->OMSetRenderTargets(1, &target_view.handle, win32::FALSE, nullptr);
    const win32::D3D12_VIEWPORT viewport{0, 0, target_size, target_size, 0, 1};
    const win32::D3D12_RECT scissor{0, 0, target_size, target_size};
    list->RSSetViewports(1, &viewport);
    list->RSSetScissorRects(1, &scissor);
    const win32::D3D12_VERTEX_BUFFER_VIEW vertex_view{vertices.gpu_address, static_cast<win32::UINT>(vertices.size), 8};
    list->IASetVertexBuffers(0, 1, &vertex_view);
    const win32::D3D12_INDEX_BUFFER_VIEW index_view{indices.gpu_address, static_cast<win32::UINT>(indices.size), 57};
    list->IASetIndexBuffer(&index_view);
    list->SetGraphicsRootSignature(program.root_signature.get());
    list->SetGraphicsRootDescriptorTable(root_parameter::samplers, table.sampler_table());
    list->SetGraphicsRootConstantBufferView(root_parameter::b1, 0);
    list->SetGraphicsRootConstantBufferView(root_parameter::b2, 0);
    for (int i = 0; i < draws; ++i) {
        list->SetGraphicsRootConstantBufferView(root_parameter::b0, table.entry(i).b0);
        list->SetGraphicsRootDescriptorTable(root_parameter::textures, table.shader_resource_table(i));
        list->DrawIndexedInstanced(6, 1, 0, 0, 0);
    }
}

void raw_d3d12_draws(benchmark::State& state) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    const raw_list raw = make_raw_list(env.device.native());
    raw.list->Close();
    for (auto _ : state) {
        raw.allocator->Reset();
        raw.list->Reset(raw.allocator.get(), nullptr);
        record_raw(env, raw.list.get(), draws);
        raw.list->Close();
    }
    set_per_draw_counter(state, draws);
}

// Each thread records the draws on its own deferred context and finishes its list.
void engine_draws_deferred(benchmark::State& state) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    device_context& context = *env.deferred[static_cast<std::size_t>(state.thread_index())];
    for (auto _ : state) env.record_draws(context, draws);
    set_per_draw_counter(state, draws);
}

// The queue's replay of one closed list of the draws and its Signal, at one validation level:
// what the software GPU does per draw.
void replay_draws(benchmark::State& state, win32::d3d12_test::validation_level level) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    win32::d3d12_test::device_observer observer(env.device.native());
    observer.set_validation_level(level);
    const raw_list raw = make_raw_list(env.device.native());
    record_raw(env, raw.list.get(), draws);
    raw.list->Close();
    win32::com_ptr<win32::ID3D12Fence> fence;
    env.device.native()->CreateFence(0, win32::D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fence.receive()));
    win32::ID3D12CommandList* lists[] = {raw.list.get()};
    win32::UINT64 value = 0;
    for (auto _ : state) {
        env.device.command_queue()->ExecuteCommandLists(1, lists);
        env.device.command_queue()->Signal(fence.get(), ++value);
    }
    if (observer.message_count() != 0) state.SkipWithError("the replay raised validation messages");
    observer.set_validation_level(win32::d3d12_test::validation_level::off);
    set_per_draw_counter(state, draws);
}

void replay_draws_off(benchmark::State& state) { replay_draws(state, win32::d3d12_test::validation_level::off); }
void replay_draws_basic(benchmark::State& state) { replay_draws(state, win32::d3d12_test::validation_level::basic); }
void replay_draws_full(benchmark::State& state) { replay_draws(state, win32::d3d12_test::validation_level::full); }

void draw_counts(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1000)->Arg(10000); }

BENCHMARK(engine_draws)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine_draws_prebound)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(raw_d3d12_draws)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine_draws_deferred)
    ->Apply(draw_counts)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(replay_draws_off)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(replay_draws_basic)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(replay_draws_full)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto env = std::make_unique<draw_environment>();
    environment = env.get();
    benchmark::RunSpecifiedBenchmarks();
    environment = nullptr;
    env.reset();
    win32::d3d12_test::reset_runtime();
    benchmark::Shutdown();
    return 0;
}
