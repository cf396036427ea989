// CPU cost per draw of the renderer on lavapipe: one lighting task's and one shadow task's
// recording of a whole frame's range, each beside a raw Vulkan loop that records the same
// draws with the engine's pipeline, descriptor sets, dynamic offsets and buffers in the same
// run, and the whole render_frame on the task-sink path (mode 0) and the secondary-buffer
// path (mode 1). Recording only: submission and lavapipe's rasterisation stay outside the
// timed region where the frame allows it. Needs an X display (Xvfb); validation is off.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/concurrent/thread_data.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/lighting_task.h"
#include "engine/graphics/rendering/render_program.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/scene_renderer.h"
#include "engine/graphics/rendering/shadow_map_rendering_task.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vertex_buffer_array.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"
#include "platform/xcb_window.h"
#include "tests/engine/graphics/rendering/test_scene.h"

namespace {

using namespace vyre;
using namespace vyre::graphics;
using namespace vyre::graphics::rendering;

constexpr int target_size = 64;
constexpr int group_count = 8;
// Every group drawn whole.
constexpr int sub_step = 0;
constexpr int level = group_count;

struct setup {
    int mode = 0;
    int threads = 1;
    int items = 1000;

    friend bool operator==(const setup&, const setup&) = default;
};

// The generated scene in G = 8 groups, one light, one camera, with its renderer, on a
// lavapipe device of the given secondary-buffer mode.
struct environment {
    explicit environment(const setup& made)
        : config(made),
          window(target_size, target_size),
          device(nullptr, false, made.mode) {
        device.initialize(window.handle(), target_size, target_size, 3);
        services = std::make_unique<testing::render_services>(device, platform::vulkan,
                                                              made.threads, 3);
        testing::test_scene_options options;
        options.group_sizes.assign(group_count, made.items / group_count);
        options.capacity = made.items;
        options.shadow_map_size = target_size;
        content = testing::build_test_scene(device, *services, options);
        renderer = std::make_unique<scene_renderer>(services->registry, device, services->symbols);
        renderer->resize({0, 0, float(target_size), float(target_size), 0, 1},
                         {target_size, target_size});
        renderer->prepare(*content.drawn);
        texture_desc desc;
        desc.width = desc.height = target_size;
        desc.mip_levels = desc.array_size = desc.sample_count = 1;
        desc.format = device.feature_level()->back_buffer_format();
        desc.bind_flags = bind_flags::render_target;
        output = std::make_shared<texture>(device, desc, nullptr);
        device.get_framebuffer(output->render_target_view(), {});
    }

    ~environment() {
        device.submit_and_wait();
        output.reset();
        renderer.reset();
        content = {};
        services.reset();
    }

    // Ends the frame as the player does, then waits for the GPU.
    void finish_frame() {
        device_context& immediate = *device.immediate_context();
        immediate.end_render_pass();
        immediate.finish_command_list();
        immediate.execute_command_list();
        device.submit_and_wait();
    }

    setup config;
    win32::xcb_window window;
    vulkan::vulkan_device device;
    std::unique_ptr<testing::render_services> services;
    testing::test_scene content;
    std::unique_ptr<scene_renderer> renderer;
    std::shared_ptr<texture> output;
};

// One environment at a time: a task system's workers take the thread indices after the
// main thread's, so two systems cannot live side by side.
std::unique_ptr<environment> current;
bool display_missing = false;

// Made by the benchmarks that run, so that --help and listing need no display. Null (and
// the benchmark skipped) without one.
environment* environment_for(benchmark::State& state, const setup& wanted) {
    const char* display = std::getenv("DISPLAY");
    display_missing = display == nullptr || *display == '\0';
    if (display_missing) {
        state.SkipWithError("needs an X display (DISPLAY unset)");
        return nullptr;
    }
    if (!current || !(current->config == wanted)) {
        current.reset();
        current = std::make_unique<environment>(wanted);
    }
    return current.get();
}

void set_per_draw_counter(benchmark::State& state, std::int64_t draws) {
    state.SetItemsProcessed(state.iterations() * draws);
    state.counters["per_draw"] = benchmark::Counter(
        double(draws), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Draw counts of the frame, written once: the range benchmarks record what a frame draws.
void update_scene(environment& env) {
    device_context& immediate = *env.device.immediate_context();
    env.content.drawn->update(immediate, 1.0f, sub_step, level);
}

void renderer_colour_range(benchmark::State& state) {
    environment* found = environment_for(state, {0, 1, int(state.range(0))});
    if (found == nullptr) return;
    environment& env = *found;
    update_scene(env);
    lighting_task task(*env.renderer->program(), env.services->registry, env.device,
                       *env.content.drawn, 0, 1, false);
    task.resize({target_size, target_size});
    task.set_range(*env.renderer->colour_target(), env.renderer->depth_view(), 0,
                   env.content.drawn->drawn_item_count());
    for (auto _ : state) {
        task.execute();
    }
    set_per_draw_counter(state, task.context()->draw_count);
}

void renderer_depth_range(benchmark::State& state) {
    environment* found = environment_for(state, {0, 1, int(state.range(0))});
    if (found == nullptr) return;
    environment& env = *found;
    update_scene(env);
    const auto task = env.content.drawn->lights().make_task(0, 0, 1);
    task->set_range(0, env.content.drawn->drawn_item_count());
    for (auto _ : state) {
        task->execute();
    }
    set_per_draw_counter(state, task->context().draw_count);
}

template <typename Native, typename Handle>
const Native& native_of(Handle handle) {
    return *static_cast<const Native*>(handle.pointer);
}

// The renderer's draws recorded by hand: per draw the set-1 bind with the item's dynamic
// offset (and set 2 when the program has one), set 0 only where the entry does not share
// the previous entry's, the buffers only when they change, then the indexed draw.
struct raw_pass {
    const vulkan::vulkan_shading_program* program;
    const vulkan::vulkan_binding_table* table;
    const vulkan::framebuffer_entry* framebuffer;
    const vulkan::vulkan_viewport* viewport;
    bool has_set2;
    // Entries drawn, in the renderer's order, with their items.
    std::vector<std::pair<int, const geometry*>> draws;
};

std::int64_t record_raw(VkCommandBuffer commands, const raw_pass& pass) {
    vkResetCommandBuffer(commands, 0);
    vulkan::begin_command_buffer(commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
    VkRenderPassBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    begin.renderPass = pass.framebuffer->render_pass;
    begin.framebuffer = pass.framebuffer->framebuffer;
    begin.renderArea = {{0, 0}, {pass.framebuffer->width, pass.framebuffer->height}};
    vkCmdBeginRenderPass(commands, &begin, VK_SUBPASS_CONTENTS_INLINE);
    vkCmdSetViewport(commands, 0, 1, &pass.viewport->viewport);
    vkCmdSetScissor(commands, 0, 1, &pass.viewport->scissor);
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pass.program->pipeline);
    VkBuffer vertices = VK_NULL_HANDLE;
    VkBuffer indices = VK_NULL_HANDLE;
    int previous = -2;
    std::int64_t draws = 0;
    for (const auto& [entry, item] : pass.draws) {
        if (entry != previous + 1 || !pass.table->shares_previous_set0(entry)) {
            const VkDescriptorSet set0 = pass.table->set0(entry);
            vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS,
                                    pass.program->pipeline_layout, 0, 1, &set0, 0, nullptr);
        }
        previous = entry;
        const VkDescriptorSet sets[2] = {pass.table->set1(),
                                         pass.has_set2 ? pass.table->set2(entry) : VK_NULL_HANDLE};
        const std::uint32_t offset = item->constants().offset();
        vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS,
                                pass.program->pipeline_layout, 1, pass.has_set2 ? 2 : 1, sets, 1,
                                &offset);
        const VkBuffer item_vertices =
            native_of<vulkan::vulkan_buffer>(item->vertex_segment().native()).buffer;
        const VkBuffer item_indices =
            native_of<vulkan::vulkan_buffer>(item->index_segment().native()).buffer;
        if (item_vertices != vertices) {
            const VkDeviceSize zero = 0;
            vkCmdBindVertexBuffers(commands, 0, 1, &item_vertices, &zero);
            vertices = item_vertices;
        }
        if (item_indices != indices) {
            vkCmdBindIndexBuffer(commands, item_indices, 0, VK_INDEX_TYPE_UINT16);
            indices = item_indices;
        }
        vkCmdDrawIndexed(commands, std::uint32_t(item->index_count()), 1, item->first_index(),
                         std::int32_t(item->first_vertex()), 0);
        ++draws;
    }
    vkCmdEndRenderPass(commands);
    vulkan::end_command_buffer(commands);
    return draws;
}

std::vector<const geometry*> drawn_items(const scene& drawn) {
    std::vector<const geometry*> items;
    for (const auto& group : drawn.groups()) {
        for (int i = 0; i < group->draw_count(); ++i) items.push_back(group->items()[std::size_t(i)].get());
    }
    return items;
}

void run_raw(benchmark::State& state, environment& env, const raw_pass& pass,
             std::int64_t renderer_draws) {
    const VkDevice device = env.device.native_device();
    const VkCommandPool pool = vulkan::create_command_pool(device, env.device.queue_family_index());
    const VkCommandBuffer commands =
        vulkan::create_command_buffer(device, pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY);
    if (record_raw(commands, pass) != renderer_draws) {
        state.SkipWithError("the raw loop draws another number of draws than the renderer");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(record_raw(commands, pass));
    }
    set_per_draw_counter(state, renderer_draws);
    vkDestroyCommandPool(device, pool, nullptr);
}

void raw_colour_range(benchmark::State& state) {
    environment* found = environment_for(state, {0, 1, int(state.range(0))});
    if (found == nullptr) return;
    environment& env = *found;
    update_scene(env);
    scene& drawn = *env.content.drawn;
    const render_program& program = *env.renderer->program();
    raw_pass pass;
    pass.program = &native_of<vulkan::vulkan_shading_program>(program.program->native());
    pass.table = &native_of<vulkan::vulkan_binding_table>(program.bindings->current_table());
    const native_render_target_view colour = env.renderer->colour_target()->render_target_view();
    env.device.get_framebuffer(colour, env.renderer->depth_view());
    pass.framebuffer = &env.device.framebuffers().find(
        &native_of<vulkan::vulkan_view>(colour), &native_of<vulkan::vulkan_view>(env.renderer->depth_view()));
    const viewport_object view(env.device, {0, 0, float(target_size), float(target_size), 0, 1});
    pass.viewport = &native_of<vulkan::vulkan_viewport>(view.native());
    pass.has_set2 = true;
    const std::vector<const geometry*> items = drawn_items(drawn);
    for (const int second : {0, drawn.item_count()}) {
        for (std::size_t i = 0; i < items.size(); ++i) pass.draws.emplace_back(second + int(i), items[i]);
    }
    run_raw(state, env, pass, std::int64_t(pass.draws.size()));
}

void raw_depth_range(benchmark::State& state) {
    environment* found = environment_for(state, {0, 1, int(state.range(0))});
    if (found == nullptr) return;
    environment& env = *found;
    update_scene(env);
    scene& drawn = *env.content.drawn;
    light_collection& lights = drawn.lights();
    raw_pass pass;
    pass.program = &native_of<vulkan::vulkan_shading_program>(lights.depth_program()->native());
    pass.table = &native_of<vulkan::vulkan_binding_table>(lights.depth_bindings()->current_table());
    pass.framebuffer =
        &env.device.framebuffers().find(nullptr, &native_of<vulkan::vulkan_view>(lights.slice_view(0)));
    const viewport_object view(env.device, lights.shadow_viewport_desc());
    pass.viewport = &native_of<vulkan::vulkan_viewport>(view.native());
    pass.has_set2 = false;
    const std::vector<const geometry*> items = drawn_items(drawn);
    for (std::size_t i = 0; i < items.size(); ++i) pass.draws.emplace_back(int(i), items[i]);
    run_raw(state, env, pass, std::int64_t(pass.draws.size()));
}

// The renderer's whole CPU frame: constants, tasks and list execution into the immediate
// list. On the task-sink path each task's list is submitted as it is executed, so lavapipe
// starts rasterising inside the frame; the final submit and wait stay outside.
void renderer_frame(benchmark::State& state) {
    environment* found =
        environment_for(state, {int(state.range(0)), int(state.range(1)), int(state.range(2))});
    if (found == nullptr) return;
    environment& env = *found;
    for (auto _ : state) {
        env.renderer->render_frame(1.0f, *env.output, sub_step, level);
        state.PauseTiming();
        env.finish_frame();
        state.ResumeTiming();
    }
    set_per_draw_counter(state, env.renderer->draw_call_total());
}

void register_benchmarks() {
    for (const int items : {1000, 10000}) {
        using case_function = void (*)(benchmark::State&);
        const std::pair<const char*, case_function> cases[] = {
            {"renderer_colour_range", renderer_colour_range},
            {"raw_colour_range", raw_colour_range},
            {"renderer_depth_range", renderer_depth_range},
            {"raw_depth_range", raw_depth_range}};
        for (const auto& [name, run] : cases) {
            benchmark::RegisterBenchmark(name, run)->Arg(items)->Unit(benchmark::kMicrosecond);
        }
    }
    for (const int mode : {0, 1}) {
        for (const int threads : {1, 2, 4}) {
            for (const int items : {1000, 10000}) {
                // Wall time: on the secondary path the main thread mostly waits for the
                // pool threads.
                benchmark::RegisterBenchmark("renderer_frame", renderer_frame)
                    ->Args({mode, threads, items})
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);
    // The task system's main-thread record, as the application makes it.
    vyre::concurrent::thread_data::get_or_create();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    current.reset();
    benchmark::Shutdown();
    vyre::concurrent::thread_data::destroy_current();
    if (display_missing) {
        std::fprintf(stderr, "renderer_benchmark needs an X display (DISPLAY unset)\n");
        return 1;
    }
    return 0;
}
