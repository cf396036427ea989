// CPU cost per draw on the software Direct3D 11 device: the engine's path (bind the draw's
// parameters, record their binds, apply the buffers, draw_indexed) beside the same native
// calls issued straight to the device, deferred recording on several threads, and the
// serial replay of the recorded lists that bounds what those threads can gain. Each draw
// has its own constants in the constant ring, bound as a window, and samples one texture.
// What is measured is the engine plus the software device, not a GPU driver; the debug tier
// is off. The argument is the number of draws per iteration.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/draw_sections.h"
#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/dx/dx_parameter_binding.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace {

using namespace vyre;
using namespace vyre::graphics;
using namespace vyre::graphics::dx;
using namespace vyre::benchmarks;

// Upper bound for the draw argument: the constant sections, their collections and the binding
// table are all made with this many entries, and draw i uses entry i of each. An argument above it
// in draw_counts would index past them.
constexpr int max_draws = 10000;
// One deferred context is made per thread, and thread_index() selects it, so no registration may
// ask for more threads than this.
constexpr int max_threads = 8;
constexpr std::uint32_t target_size = 64;

dx_device_creation_parameters creation_parameters() {
    dx_device_creation_parameters parameters(logging::global_logger());
    parameters.driver_type = win32::D3D_DRIVER_TYPE_HARDWARE;
    parameters.feature_levels.push_back(0xb100);
    parameters.use_device1 = true;
    return parameters;
}

// Everything the loops draw with, made once through the engine's device.
struct draw_environment {
    // The device's constructor receives the registry with the symbol table already in it. This
    // relies on registry, symbols and parameters being declared before device, because members are
    // initialised in declaration order.
    draw_environment() : device(registered(), parameters) {
        // ring_size is declared after device, so it can only be registered here in the body. That
        // must still come before draw_sections, which builds the constant ring from this registry.
        registry.set(&ring_size);
        const std::vector<std::uint8_t> texels(4 * 4 * 4, 200);
        // 4 texels of 4 bytes give a row pitch of 16, and 4 such rows a slice pitch of 64, the
        // size of the vector.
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
        // Taken once the layout is filled in, since the hash is computed from its contents and is
        // not refreshed by later edits.
        layout.hash = input_layout_hash(layout);

        constants = std::make_unique<draw_sections>(registry, device, texture_view, max_draws);
        vertex_shader = device.create_vertex_shader(hlsl_vertex_text, "VS", "", {});
        pixel_shader = device.create_pixel_shader(hlsl_pixel_text, "PS", "", {});
        // The first collection can stand for all of them: each has one constant buffer and one
        // texture, both at slot 0, and only the section behind the constants differs.
        program = device.create_shading_program(vertex_shader, pixel_shader, *constants->collections[0], layout,
                                                true, false, false);
        input = device.resource_factory()->create_input_layout(layout, vertex_shader);
        table = device.create_parameter_binding_table(max_draws, 0, program);
        // Fills every entry up front, because the prebound, raw, deferred and replay benchmarks
        // draw from the table without binding anything themselves.
        for (int i = 0; i < max_draws; ++i) bind(i);
        for (int t = 0; t < max_threads; ++t) deferred.push_back(device.create_device_context());
    }

    // Releases in dependency order: the recording contexts first, then the table and program made
    // from the collections, then the constants, and each view before its texture. The device is a
    // member, so it outlives this body.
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

    // Returns the registry so that the symbols can be registered from within the initialiser list,
    // ahead of the device.
    globals& registered() {
        registry.set(&symbols);
        return registry;
    }

    void bind(int i) { constants->bind(device, table, program, i); }

    // The pass's target, viewport, program and buffers set on `context`.
    void begin_pass(device_context& context) {
        context.clear_state();
        context.state.use_one_render_target();
        context.state.render_targets[0] = target_view;
        context.state.primitive_topology = primitive_topology::triangle_list;
        context.state.program = program;
        context.state.input_layout = input;
        // The stride of 8 bytes is one float2 position and must agree with strides[0] in
        // quad_layout.
        context.state.set_vertex_buffer(vertex_buffer, 8, 0);
        context.state.index_buffer = index_buffer;
        context.set_viewport(full_viewport);
        // Comes last, after the state it applies has been filled in.
        context.apply_pipeline_state();
    }

    // Leaves the list open: the caller finishes it, through the engine in engine_draws_deferred
    // and through the native context in replay_command_lists.
    void record_draws(device_context& context, int draws) {
        begin_pass(context);
        for (int i = 0; i < draws; ++i) {
            context.bind_program_parameters(table, i);
            context.apply_buffers();
            context.draw_indexed(6, 0, 0);
        }
    }

    globals registry;
    symbol_table symbols;
    dx_device_creation_parameters parameters = creation_parameters();
    dx_device device;
    constant_buffer_ring_size ring_size{2};
    native_texture texture;
    native_shader_resource_view texture_view;
    native_texture target;
    native_render_target_view target_view;
    native_viewport full_viewport;
    native_buffer vertex_buffer;
    native_buffer index_buffer;
    input_layout_desc layout;
    input_layout* input = nullptr;
    std::unique_ptr<draw_sections> constants;
    native_vertex_shader vertex_shader;
    native_pixel_shader pixel_shader;
    native_shading_program program;
    native_parameter_binding_table table;
    std::vector<std::unique_ptr<device_context>> deferred;
};

// Not owning. main sets it before the benchmarks run and clears it before the environment is
// destroyed; the benchmarks dereference it unchecked.
draw_environment* environment = nullptr;

// The engine's per-draw path on the immediate context. With `bind_each_draw` off the
// entries stay as bound in setup.
void record_engine_draws(benchmark::State& state, bool bind_each_draw) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    device_context& context = *env.device.immediate_context();
    for (auto _ : state) {
        // Inside the timed loop, so its cost is spread over the draws: a hundredth of it per draw
        // at 100 draws, a ten-thousandth at 10000.
        env.begin_pass(context);
        for (int i = 0; i < draws; ++i) {
            // Writes the same collection to the same entry as setup did, so the table's bindings
            // stay valid for whichever benchmark runs next.
            if (bind_each_draw) env.bind(i);
            context.bind_program_parameters(env.table, i);
            context.apply_buffers();
            context.draw_indexed(6, 0, 0);
        }
    }
    set_per_draw_counter(state, draws);
}

void engine_draws(benchmark::State& state) { record_engine_draws(state, true); }
void engine_draws_prebound(benchmark::State& state) { record_engine_draws(state, false); }

// The draws' own native calls, issued by hand: constant windows, view, sampler, draw.
void raw_d3d11_draws(benchmark::State& state) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    // The context's 11.1 interface is needed for the SetConstantBuffers1 calls, which take a
    // window into a buffer instead of the whole buffer.
    win32::com_ptr<win32::ID3D11DeviceContext1> context =
        win32::com_ptr<win32::ID3D11DeviceContext>(env.device.native_immediate_context())
            .as<win32::ID3D11DeviceContext1>();
    // The records filled by bind, so the hand-written calls pass the same objects and windows as
    // the engine's draws.
    dx_binding_table& records = *table_of(env.table);
    for (auto _ : state) {
        env.begin_pass(*env.device.immediate_context());
        for (int i = 0; i < draws; ++i) {
            const dx_stage_record& vertex = records.vertex(i);
            const dx_stage_record& pixel = records.pixel(i);
            context->PSSetShaderResources(0, 1, pixel.views.data());
            context->PSSetSamplers(0, 1, pixel.samplers.data());
            // Direct3D counts windows in 16-byte constants and wants offsets and lengths in
            // multiples of 16. The smallest window is therefore 256 bytes, the amount the ring is
            // sized for per draw, although a section holds only 32.
            context->PSSetConstantBuffers1(0, 1, pixel.buffers.data(), pixel.first_constants.data(),
                                           pixel.constant_counts.data());
            context->VSSetConstantBuffers1(0, 1, vertex.buffers.data(), vertex.first_constants.data(),
                                           vertex.constant_counts.data());
            context->DrawIndexed(6, 0, 0);
        }
    }
    set_per_draw_counter(state, draws);
}

// Each thread records the draws on its own deferred context and finishes its list.
void engine_draws_deferred(benchmark::State& state) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    // A deferred context must not be used by two threads at once, so each takes its own. The
    // binding table is shared, and no thread rebinds its entries here.
    device_context& context = *env.deferred[static_cast<std::size_t>(state.thread_index())];
    for (auto _ : state) {
        env.record_draws(context, draws);
        // Closes the list in every iteration, so the next begin_pass starts a new one; nothing
        // here executes it.
        context.finish_command_list();
    }
    set_per_draw_counter(state, draws);
}

// The lists of eight render threads executed on the immediate context, as the main thread
// does after they recorded: per replayed draw.
void replay_command_lists(benchmark::State& state) {
    draw_environment& env = *environment;
    const int draws = static_cast<int>(state.range(0));
    // Recorded once, before timing starts, and replayed in every iteration.
    std::vector<win32::com_ptr<win32::ID3D11CommandList>> lists;
    for (auto& context : env.deferred) {
        // Integer division: 100 draws give 12 per list, 96 in all, while 1000 give exactly 125 per
        // list.
        env.record_draws(*context, draws / max_threads);
        auto* native = static_cast<dx_device_context&>(*context).native();
        lists.emplace_back();
        // FALSE leaves the native deferred context in its default state instead of restoring what
        // was recorded; the engine context is then cleared as well.
        native->FinishCommandList(win32::FALSE, lists.back().receive());
        context->clear_state();
    }
    win32::ID3D11DeviceContext* immediate = env.device.native_immediate_context();
    for (auto _ : state) {
        // FALSE again: the immediate context's state is reset after each list, not restored. The
        // lists do not depend on it, as each begins with its own begin_pass.
        for (const auto& list : lists) immediate->ExecuteCommandList(list.get(), win32::FALSE);
    }
    // The replay went past the engine's context straight to the native one, so what the engine
    // remembers as bound no longer holds for later benchmarks.
    env.device.immediate().forget_native_state();
    // Counts the draws really replayed, so an argument of 100 is reported as 96.
    set_per_draw_counter(state, draws / max_threads * max_threads);
}

void draw_counts(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1000)->Arg(10000); }

BENCHMARK(engine_draws)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine_draws_prebound)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(raw_d3d11_draws)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);
// With real time, the rates, per_draw among them, are taken from wall-clock time, which shows what
// the threads gain together.
BENCHMARK(engine_draws_deferred)
    ->Apply(draw_counts)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(replay_command_lists)->Apply(draw_counts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Made only after the arguments are accepted, so a mistyped flag ends the program without
    // creating a device.
    auto env = std::make_unique<draw_environment>();
    environment = env.get();
    benchmark::RunSpecifiedBenchmarks();
    environment = nullptr;
    env.reset();
    benchmark::Shutdown();
    return 0;
}
