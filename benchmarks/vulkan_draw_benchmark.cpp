// CPU cost per draw on lavapipe: the engine's path (bind the draw's parameters, record
// their binds, apply the buffers, draw_indexed) beside a raw Vulkan loop that records the
// same draws with the same pipeline, descriptor sets and dynamic offsets, in the same run.
// Each draw has its own constants in the constant ring, bound by dynamic offset, and
// samples one texture. Only recording is measured: the lists are never submitted.
// Each benchmark takes the draw count (100, 1,000, 10,000): the draws are the first entries
// of one environment made for the largest count. Running it needs an X display (Xvfb);
// --help and listing do not. Validation is off.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/draw_sections.h"
#include "engine/core/globals.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "engine/graphics/vulkan/vulkan_device_context.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"
#include "platform/xcb_window.h"

namespace {

using namespace vyre;
using namespace vyre::graphics;
using namespace vyre::graphics::vulkan;
using namespace vyre::benchmarks;

// Upper bound for every draw index: the constant sections, the parameter table and the entries
// bound in setup are all sized by it. A benchmark argument above it would index past them.
constexpr int max_draws = 10000;
constexpr std::uint32_t target_size = 64;

// The block is two vec4s, 32 bytes for each draw: rect.xy moves the quad and rect.zw scales it. A
// position of (1, 1) with rect (0, 0, 0.5, 0.5) lands at (0.5, 0.5).
const char* const vertex_text =
    "layout(location = 0) in vec2 position;\n"
    "layout(set = 1, binding = 0) uniform GeometryConstants { vec4 rect; vec4 tint; } geometry;\n"
    "layout(location = 0) out vec2 texcoord;\n"
    "void main() { gl_Position = vec4(geometry.rect.xy + position * geometry.rect.zw, 0.0, 1.0);"
    " texcoord = position; }\n";
// Declares the constants at the same set and binding as the vertex stage, so one dynamic offset
// per draw serves both stages. The explicit level 0 means sampling needs no derivatives.
const char* const pixel_text =
    "layout(location = 0) in vec2 texcoord;\n"
    "layout(location = 0) out vec4 colour;\n"
    "layout(set = 1, binding = 0) uniform GeometryConstants { vec4 rect; vec4 tint; } geometry;\n"
    "layout(set = 2, binding = 0) uniform sampler2D Texture;\n"
    "void main() { colour = textureLod(Texture, texcoord, 0.0) * geometry.tint; }\n";

// Everything both loops draw with, made once through the engine's device.
struct draw_environment {
    draw_environment() : window(target_size, target_size), device(nullptr, false, 0) {
        device.initialize(window.handle(), target_size, target_size, 3);
        registry.set(&ring_size);
        // Four rows of four texels at 4 bytes each: 16 bytes a row and 64 in all, which are the
        // two sizes passed with the data below.
        const std::vector<std::uint8_t> texels(4 * 4 * 4, 200);
        const subresource_data data{texels.data(), 16, 64};
        texture = device.create_texture(texture_of(4, 28, bind_flags::shader_resource), &data);
        texture_view = device.create_shader_resource_view(texture, nullptr);
        target = device.create_texture(
            texture_of(target_size, device.feature_level()->back_buffer_format(),
                       bind_flags::render_target),
            nullptr);
        target_view = device.create_render_target_view(target, nullptr);
        // The result is dropped here, but raw_vulkan_draws later looks up the framebuffer entry
        // for this same target, also without a depth view.
        device.get_framebuffer(target_view, {});
        viewport area;
        area.width = area.height = target_size;
        area.max_depth = 1.0f;
        full_viewport = device.create_viewport(area);

        const quad_buffers quad = create_quad(device);
        vertex_buffer = quad.vertices;
        index_buffer = quad.indices;
        layout = quad_layout();

        // The constants are bound by dynamic offset, the texture from set 2.
        constants = std::make_unique<draw_sections>(registry, device, texture_view, max_draws,
                                                    make_binding_kind(1, 0), make_binding_kind(2, 0));
        vertex_shader = device.create_vertex_shader(vertex_text, "VS", "", {});
        pixel_shader = device.create_pixel_shader(pixel_text, "PS", "", {});
        // One program, made from the first draw's collection, serves all draws, so the other
        // collections have to keep the same layout as that one.
        program = device.create_shading_program(vertex_shader, pixel_shader,
                                                *constants->collections[0], layout, true, false,
                                                false);
        table = device.create_parameter_binding_table(max_draws, 9, program);
        // Binds every entry up front. engine_draws_prebound and raw_vulkan_draws never bind
        // anything themselves and rely on this; engine_draws repeats the same binds with the same
        // indices, so it leaves the entries usable for the others whatever the run order.
        for (int i = 0; i < max_draws; ++i) bind(i);
    }

    ~draw_environment() {
        // Vulkan objects must not be destroyed while the GPU may still use them, so the wait comes
        // before any destroy call. This body runs before the members are destroyed, so the device
        // is still alive for all of it.
        device.submit_and_wait();
        device.destroy_parameter_binding_table(table);
        device.destroy_shading_program(program);
        device.destroy_shader(vertex_shader);
        device.destroy_shader(pixel_shader);
        // Released by hand rather than left to member destruction, because it was built with the
        // texture view and the device, and the view is destroyed a few lines below.
        constants.reset();
        device.destroy_buffer(vertex_buffer);
        device.destroy_buffer(index_buffer);
        device.destroy_viewport(full_viewport);
        device.destroy_view(target_view);
        device.destroy_texture(target);
        device.destroy_view(texture_view);
        device.destroy_texture(texture);
    }

    // Fills table entry i with draw i's constants and the shared texture; i must lie in [0,
    // max_draws).
    void bind(int i) { constants->bind(device, table, program, i); }

    // The immediate list with the pass begun and the program's pipeline and buffers set.
    void begin_engine_pass() {
        device_context& context = *device.immediate_context();
        context.begin_command_list();
        context.state.use_one_render_target();
        // The target has to be in the state before begin_render_pass. The caller closes what is
        // opened here with end_render_pass and then finish_command_list.
        context.state.render_targets[0] = target_view;
        context.begin_render_pass(false);
        context.set_viewport(full_viewport);
        context.state.program = program;
        // The stride of 8 bytes is one vec2 position: two 4-byte floats.
        context.state.set_vertex_buffer(vertex_buffer, 8, 0);
        context.state.index_buffer = index_buffer;
        context.apply_pipeline_state();
    }

    // Members are constructed in this order and destroyed in reverse, so the window exists before
    // the device that draws to it and outlives it.
    win32::xcb_window window;
    vulkan_device device;
    globals registry;
    constant_buffer_ring_size ring_size{3};
    native_texture texture;
    native_shader_resource_view texture_view;
    native_texture target;
    native_render_target_view target_view;
    native_viewport full_viewport;
    native_buffer vertex_buffer;
    native_buffer index_buffer;
    input_layout_desc layout;
    // Held by pointer because it can only be built once the device is initialised and the texture
    // view exists, which happens in the constructor's body.
    std::unique_ptr<draw_sections> constants;
    native_vertex_shader vertex_shader;
    native_pixel_shader pixel_shader;
    native_shading_program program;
    native_parameter_binding_table table;
};

// Shared by all benchmarks in the run, so its setup is paid once; main destroys it.
std::unique_ptr<draw_environment> environment;
// Stays set once a lookup has failed, so later benchmarks skip without trying again, and main
// turns it into a failing exit code.
bool display_missing = false;

// Made by the first benchmark that runs, so that --help and listing need no display.
draw_environment* find_environment(benchmark::State& state) {
    if (!environment && !display_missing) {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as unset.
        display_missing = display == nullptr || *display == '\0';
        if (!display_missing) environment = std::make_unique<draw_environment>();
    }
    // The error is reported for each benchmark that gets here, and the null returned below tells
    // the caller to leave before its timing loop.
    if (display_missing) state.SkipWithError("needs an X display (DISPLAY unset)");
    return environment.get();
}

int draw_count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The counter multiplies the draws by the iterations, divides by the CPU time and inverts the
// result. With 1,000 draws, 20 iterations and 0.1 s, that is 200,000 draws per second, shown as 5
// us per draw.
void set_per_draw_counter(benchmark::State& state) {
    const int draws = draw_count(state);
    state.SetItemsProcessed(state.iterations() * draws);
    // Seconds per draw, printed with its SI prefix (ns).
    state.counters["per_draw"] = benchmark::Counter(
        draws, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The engine's per-draw path. With `bind_each_draw` off the entries stay as bound in setup,
// which leaves the engine's recording alone: what it adds to the raw loop's recording.
void record_engine_draws(benchmark::State& state, bool bind_each_draw) {
    // The first call may build the whole environment; that happens before the loop, so it is not
    // timed.
    draw_environment* found = find_environment(state);
    if (found == nullptr) return;
    draw_environment& env = *found;
    device_context& context = *env.device.immediate_context();
    const int draws = draw_count(state);
    for (auto _ : state) {
        // Beginning the pass is timed along with the draws. Its fixed cost is spread over them, so
        // it weighs a hundred times more per draw at 100 draws than at 10,000.
        env.begin_engine_pass();
        for (int i = 0; i < draws; ++i) {
            if (bind_each_draw) env.bind(i);
            // Selects entry i for the draw; the buffers are applied after it and before the draw
            // that uses them.
            context.bind_program_parameters(env.table, i);
            context.apply_buffers();
            context.draw_indexed(6, 0, 0);
        }
        context.end_render_pass();
        context.finish_command_list();
    }
    set_per_draw_counter(state);
}

void engine_draws(benchmark::State& state) { record_engine_draws(state, true); }
// The gap between this and engine_draws is the cost of rebinding the parameters for each draw.
void engine_draws_prebound(benchmark::State& state) { record_engine_draws(state, false); }

// The same draws recorded by hand: the engine's pipeline and descriptor sets, nothing else.
void raw_vulkan_draws(benchmark::State& state) {
    draw_environment* found = find_environment(state);
    if (found == nullptr) return;
    draw_environment& env = *found;
    const VkDevice device = env.device.native_device();
    // A pool of its own keeps this recording apart from the engine's immediate list.
    const VkCommandPool pool = create_command_pool(device, env.device.queue_family_index());
    const VkCommandBuffer commands =
        create_command_buffer(device, pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY);
    const auto* program = static_cast<const vulkan_shading_program*>(env.program.pointer);
    const auto& table = *static_cast<const vulkan_binding_table*>(env.table.pointer);
    const auto* target_view = static_cast<const vulkan_view*>(env.target_view.pointer);
    // Found once outside the loop, so the lookup is not part of the measured cost.
    const framebuffer_entry& framebuffer = env.device.framebuffers().find(target_view, nullptr);
    const auto* viewport = static_cast<const vulkan_viewport*>(env.full_viewport.pointer);
    const VkBuffer vertices = static_cast<const vulkan_buffer*>(env.vertex_buffer.pointer)->buffer;
    const VkBuffer indices = static_cast<const vulkan_buffer*>(env.index_buffer.pointer)->buffer;
    std::vector<std::uint32_t> offsets;
    // One offset per section, in draw order, so offsets[i] belongs to draw i. They are read once,
    // before timing starts.
    for (const auto& section : env.constants->sections) offsets.push_back(section->offset());
    const int draws = draw_count(state);
    for (auto _ : state) {
        // No fence is needed before the reset: the buffer is never submitted, so it is never
        // pending on the GPU.
        vkResetCommandBuffer(commands, 0);
        begin_command_buffer(commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
        VkRenderPassBeginInfo begin{};
        begin.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        begin.renderPass = framebuffer.render_pass;
        begin.framebuffer = framebuffer.framebuffer;
        begin.renderArea = {{0, 0}, {framebuffer.width, framebuffer.height}};
        // No clear values are passed, which Vulkan allows only while no attachment of the render
        // pass is cleared on load.
        vkCmdBeginRenderPass(commands, &begin, VK_SUBPASS_CONTENTS_INLINE);
        vkCmdSetViewport(commands, 0, 1, &viewport->viewport);
        vkCmdSetScissor(commands, 0, 1, &viewport->scissor);
        vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, program->pipeline);
        const VkDeviceSize zero = 0;
        vkCmdBindVertexBuffers(commands, 0, 1, &vertices, &zero);
        vkCmdBindIndexBuffer(commands, indices, 0, VK_INDEX_TYPE_UINT16);
        for (int i = 0; i < draws; ++i) {
            // Set 1 is the same for every draw and only its dynamic offset changes, while set 2 is
            // taken per draw. Draw 7 binds set1() with offsets[7] and set2(7).
            const VkDescriptorSet sets[2] = {table.set1(), table.set2(i)};
            // Binding starts at set 1 and covers two sets. The single offset goes to the constants
            // in set 1, the one dynamic binding of the two.
            vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS,
                                    program->pipeline_layout, 1, 2, sets, 1, &offsets[i]);
            // The same six indices and single quad as the engine's draw_indexed, so both loops
            // record equal work.
            vkCmdDrawIndexed(commands, 6, 1, 0, 0, 0);
        }
        vkCmdEndRenderPass(commands);
        end_command_buffer(commands);
    }
    set_per_draw_counter(state);
    // Destroying the pool also frees the command buffer allocated from it.
    vkDestroyCommandPool(device, pool, nullptr);
}

// Shared by all three benchmarks so that their rows can be compared count by count.
void draw_counts(benchmark::internal::Benchmark* run) {
    run->ArgName("draws")->Arg(100)->Arg(1000)->Arg(max_draws)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(engine_draws)->Apply(draw_counts);
BENCHMARK(engine_draws_prebound)->Apply(draw_counts);
BENCHMARK(raw_vulkan_draws)->Apply(draw_counts);

} // namespace

int main(int argc, char** argv) {
    // The last argument of 0 keeps a value the user has already set. This has to come before the
    // environment is made, since the Vulkan loader reads the variable when it looks for drivers.
    setenv("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Torn down here, while main is still running, rather than during static destruction.
    environment.reset();
    benchmark::Shutdown();
    // Skipped benchmarks do not change the exit code by themselves, so a script learns of the
    // missing display from this return value.
    if (display_missing) {
        std::fprintf(stderr, "vulkan_draw_benchmark needs an X display (DISPLAY unset)\n");
        return 1;
    }
    return 0;
}
