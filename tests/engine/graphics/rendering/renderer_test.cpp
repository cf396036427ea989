// The renderer on the recording device: draw totals against the forecast, the recording
// paths, the order lists are executed in, failures of tasks, and which constant slot each
// binding table entry reads.
#include "engine/graphics/rendering/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "engine/core/exceptions.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/rendering/exit_loop_task.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/lighting_task.h"
#include "engine/graphics/rendering/render_program.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/shadow_map_rendering_task.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

using graphics::testing::recording_context;
using graphics::testing::recording_device;
using graphics::testing::recording_device_options;

class test_device;

// A deferred context that can be told to fail, and that notes when its list is executed.
class test_context final : public recording_context {
public:
    test_context(test_device& owner, int index);
    ~test_context() override;
    void begin_command_list() override;
    void execute_command_list() override;

private:
    test_device& m_owner;
    int m_index;
};

// When a deferred list ran: which context, and how far the immediate context's and the
// device's logs had got.
struct execution {
    int context;
    std::size_t immediate_calls;
    std::size_t device_calls;
};

class test_device final : public recording_device {
public:
    explicit test_device(recording_device_options options = passes_recorded())
        : recording_device(options) {}

    static recording_device_options passes_recorded() {
        recording_device_options options;
        options.record_render_passes = true;
        return options;
    }

    std::unique_ptr<device_context> create_device_context() override {
        log.add("create_device_context");
        auto made = std::make_unique<test_context>(*this, static_cast<int>(contexts.size()));
        contexts.push_back(made.get());
        return made;
    }

    // Notes which buffer each entry's per-draw constants (slot 0) named when it was bound.
    void bind_parameters_native(native_parameter_binding_table table,
                                shader_input_source_list inputs, native_shading_program program,
                                int entry) override {
        if (const auto hit = find_constant_buffer(inputs, 0); hit.value != nullptr) {
            bound_constants[{table.pointer, entry}] = hit.value->native();
        }
        recording_device::bind_parameters_native(table, inputs, program, entry);
    }

    recording_context& immediate() {
        return static_cast<recording_context&>(*immediate_context());
    }

    std::vector<recording_context*> contexts;
    std::map<std::pair<void*, int>, native_buffer> bound_constants;
    std::vector<execution> executions;
    // Called as each deferred list begins, on the thread that records it.
    std::function<void()> on_begin;
};

test_context::test_context(test_device& owner, int index)
    : recording_context(owner, true), m_owner(owner), m_index(index) {}

test_context::~test_context() { std::erase(m_owner.contexts, this); }

void test_context::begin_command_list() {
    if (m_owner.on_begin) m_owner.on_begin();
    recording_context::begin_command_list();
}

void test_context::execute_command_list() {
    m_owner.executions.push_back(
        {m_index, m_owner.immediate().log.calls().size(), m_owner.log.calls().size()});
    recording_context::execute_command_list();
}

std::shared_ptr<texture> back_buffer(device& owner) {
    texture_desc desc;
    desc.width = 160;
    desc.height = 120;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 87;
    desc.bind_flags = bind_flags::render_target;
    return std::make_shared<texture>(owner, desc, nullptr);
}

// A scene, its renderer and a back buffer on one device.
struct stage {
    stage(test_device& owner, platform target, int threads,
          const testing::test_scene_options& options = {})
        : services(owner, target, threads, target == platform::directx12 ? 4 : 3),
          content(testing::build_test_scene(owner, services, options)),
          renderer(services.registry, owner, services.symbols),
          output(back_buffer(owner)) {
        renderer.resize({0, 0, 160, 120, 0, 1}, {160, 120});
        renderer.prepare(*content.drawn);
    }

    void frame(int sub_step, int level) { renderer.render_frame(0.0f, *output, sub_step, level); }

    testing::render_services services;
    testing::test_scene content;
    scene_renderer renderer;
    std::shared_ptr<texture> output;
};

int draws_logged(test_device& owner) {
    int draws = static_cast<int>(owner.immediate().log.named("draw_indexed").size());
    for (recording_context* context : owner.contexts) {
        draws += static_cast<int>(context->log.named("draw_indexed").size());
    }
    return draws;
}

void clear_logs(test_device& owner) {
    owner.log.clear();
    owner.immediate().log.clear();
    owner.executions.clear();
    for (recording_context* context : owner.contexts) context->log.clear();
}

struct path_case {
    platform target;
    int threads;
};

class renderer_paths : public ::testing::TestWithParam<path_case> {};

// Every frame of the schedule's first 700 draws exactly what the forecast says.
TEST_P(renderer_paths, draw_as_many_calls_as_the_forecast) {
    test_device device;
    stage s(device, GetParam().target, GetParam().threads, {{10, 16, 7}});
    for (int frame = 0; frame <= 700; frame += 10) {
        const int sub_step = (frame / 20) % 16;
        const int level = frame / 320 + 1;
        clear_logs(device);
        s.frame(sub_step, level);
        const int expected = s.content.drawn->draw_call_count(sub_step, level);
        ASSERT_EQ(s.renderer.draw_call_total(), expected) << "frame " << frame;
        ASSERT_EQ(draws_logged(device), expected) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    fake, renderer_paths,
    ::testing::Values(path_case{platform::directx11, 1}, path_case{platform::directx11, 2},
                      path_case{platform::directx11, 4}, path_case{platform::directx11, 8},
                      path_case{platform::directx12, 1}, path_case{platform::directx12, 2},
                      path_case{platform::directx12, 4}, path_case{platform::directx12, 8}),
    [](const auto& info) {
        return std::string(info.param.target == platform::directx11 ? "dx11_" : "dx12_") +
               std::to_string(info.param.threads);
    });

TEST(renderer, without_drawn_items_records_the_passes_and_no_draw) {
    test_device device;
    stage s(device, platform::directx11, 3);
    clear_logs(device);
    s.frame(0, 0);
    EXPECT_EQ(s.renderer.draw_call_total(), 0);
    EXPECT_EQ(draws_logged(device), 0);
    for (const auto& task : s.renderer.lighting_tasks()) {
        auto& log = static_cast<recording_context&>(*task->context()).log;
        EXPECT_EQ(log.named("begin_render_pass").size(), 1u);
        EXPECT_EQ(log.named("set_viewport").size(), 1u);
    }
}

// One task system at a time: its workers take the thread indices after the main thread's.
TEST(renderer, single_threaded_mode_has_one_task_and_an_idle_pool) {
    test_device device;
    {
        stage one(device, platform::directx11, 1);
        EXPECT_TRUE(one.renderer.single_threaded());
        EXPECT_EQ(one.renderer.lighting_tasks().size(), 1u);
        EXPECT_EQ(one.renderer.lighting_tasks().front()->context(), nullptr);
        EXPECT_TRUE(one.renderer.shadow_tasks().empty());
        EXPECT_EQ(one.renderer.exit_task(), nullptr);
        EXPECT_EQ(one.renderer.pool_size(), 1u);
    }
    {
        testing::render_services plain(device, platform::plain_glsl, 4, 3);
        scene_renderer plain_renderer(plain.registry, device, plain.symbols);
        EXPECT_TRUE(plain_renderer.single_threaded());
        EXPECT_EQ(plain_renderer.pool_size(), 4u);
    }
    stage four(device, platform::directx11, 4);
    EXPECT_FALSE(four.renderer.single_threaded());
    EXPECT_EQ(four.renderer.lighting_tasks().size(), 4u);
    EXPECT_EQ(four.renderer.shadow_tasks().size(), 4u);
    EXPECT_NE(four.renderer.exit_task(), nullptr);
}

TEST(renderer, serves_several_lights_on_one_thread_only) {
    test_device device;
    testing::test_scene_options two_lights;
    two_lights.light_count = 2;
    stage one(device, platform::directx11, 1, two_lights);
    one.frame(0, 1);
    EXPECT_EQ(one.renderer.draw_call_total(), 4 * 6);

    testing::render_services services(device, platform::directx11, 2, 3);
    const auto content = testing::build_test_scene(device, services, two_lights);
    scene_renderer renderer(services.registry, device, services.symbols);
    try {
        renderer.prepare(*content.drawn);
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_STREQ(error.what(),
                     "The multi-threaded renderer serves exactly one light; the scene has 2");
    }
}

// Direct3D 11 deferred contexts: the clears are executed first, then the shadow lists, the
// submit, the shadow map's transition and the lighting lists.
TEST(renderer, executes_deferred_lists_in_their_fixed_order) {
    test_device device;
    stage s(device, platform::directx11, 2);
    clear_logs(device);
    s.frame(4, 1);
    const auto names = device.immediate().log.names();
    const auto nth = [&](const std::string& name, int n) {
        std::size_t i = 0;
        for (int seen = 0; i < names.size(); ++i) {
            if (names[i] == name && seen++ == n) break;
        }
        return i;
    };
    const std::size_t clears_executed = nth("execute_command_list", 0) + 1;
    const std::size_t transition = nth("transition_for_binding", 0);
    ASSERT_LT(nth("clear_render_target_view", 0), clears_executed);
    ASSERT_LT(transition, nth("execute_command_list", 1));
    const std::vector<std::string> device_calls = device.log.names();
    const std::size_t submit =
        std::find(device_calls.begin(), device_calls.end(), "submit_executed") - device_calls.begin();
    ASSERT_LT(submit, device_calls.size());
    ASSERT_EQ(device.executions.size(), 4u);
    for (std::size_t i = 0; i < device.executions.size(); ++i) {
        const execution& e = device.executions[i];
        const bool shadow = i < 2;
        EXPECT_EQ(e.immediate_calls >= clears_executed, true) << i;
        EXPECT_EQ(e.device_calls <= submit, shadow) << i;
        EXPECT_EQ(e.immediate_calls > transition, !shadow) << i;
    }
}

// (entry, first index, first vertex) of every draw, each draw's entry being the last one
// its context bound before it.
using draw_triple = std::tuple<int, int, int>;

void add_draws(const graphics::testing::call_log& log, std::vector<draw_triple>& draws) {
    int entry = -1;
    for (const auto& call : log.calls()) {
        if (call.name == "bind_program_parameters") {
            entry = std::stoi(call.arguments.substr(call.arguments.find(' ') + 1));
        } else if (call.name == "draw_indexed") {
            int count = 0, first_index = 0, first_vertex = 0;
            std::sscanf(call.arguments.c_str(), "%d %d %d", &count, &first_index, &first_vertex);
            draws.emplace_back(entry, first_index, first_vertex);
        }
    }
}

std::vector<draw_triple> frame_draws(int threads) {
    test_device device;
    testing::test_scene_options options;
    options.group_sizes = {1000, 24};
    options.capacity = 1024;
    stage s(device, platform::directx11, threads, options);
    clear_logs(device);
    s.frame(8, 1);
    std::vector<draw_triple> draws;
    add_draws(device.immediate().log, draws);
    for (recording_context* context : device.contexts) add_draws(context->log, draws);
    std::sort(draws.begin(), draws.end());
    return draws;
}

TEST(renderer, one_thread_and_four_draw_the_same_draws) {
    const std::vector<draw_triple> single = frame_draws(1);
    EXPECT_EQ(single.size(), 3u * 1012u);
    EXPECT_EQ(frame_draws(4), single);
    // Item 7's second colour draw binds entry 1007 (of 1024 items, N + 7 = 1031).
    EXPECT_EQ(std::count_if(single.begin(), single.end(),
                            [](const draw_triple& d) { return std::get<0>(d) == 1024 + 7; }),
              1);
}

// Each binding slot b was bound while constant slot (b + 1) mod size was mapped: the scene
// builder's upload used slot 0, and every frame advances both rings once.
void expect_slot_pairing(test_device& device, const stage& s) {
    const constant_buffer_ring& ring = s.content.drawn->constant_ring();
    const auto check = [&](const parameter_binding_ring& bindings, const char* what) {
        for (int b = 0; b < bindings.size(); ++b) {
            const native_buffer paired = ring.buffer((b + 1) % ring.ring_size())->native();
            int entries = 0;
            for (const auto& [key, buffer] : device.bound_constants) {
                if (key.first != bindings.table(b).pointer) continue;
                ++entries;
                ASSERT_EQ(buffer, paired) << what << " table " << b << " entry " << key.second;
            }
            EXPECT_EQ(entries, int(bindings.entry_count())) << what << " table " << b;
        }
    };
    check(*s.renderer.program()->bindings, "render");
    check(*s.content.drawn->lights().depth_bindings(), "depth");
}

TEST(renderer, binds_each_ring_slot_with_its_constant_slot) {
    test_device device;
    stage s(device, platform::directx11, 2);
    expect_slot_pairing(device, s);
}

// Groups past any fixed level would keep the buffer of the builder's upload slot.
TEST(renderer, binds_every_group_of_a_scene_of_many_levels) {
    test_device device;
    testing::test_scene_options options;
    options.group_sizes = std::vector<int>(102, 1);
    options.capacity = 128;
    stage s(device, platform::directx11, 2, options);
    expect_slot_pairing(device, s);
    s.frame(0, 200);
    EXPECT_EQ(s.renderer.draw_call_total(), 3 * 102);
}

// Where a recording task fails: on a worker, on the main thread, or in a pool job.
struct failure_case {
    const char* name;
    platform target;
    bool secondary;
    bool fail_on_main;
    const char* text;
};

class renderer_failures : public ::testing::TestWithParam<failure_case> {};

TEST_P(renderer_failures, fail_the_frame_and_execute_none_of_its_lists) {
    const failure_case& c = GetParam();
    recording_device_options options = test_device::passes_recorded();
    options.secondary_command_buffers = c.secondary;
    test_device device(options);
    {
        stage s(device, c.target, 2);
        const auto main_thread = std::this_thread::get_id();
        std::atomic<bool> failed{false};
        device.on_begin = [&] {
            const bool on_main = std::this_thread::get_id() == main_thread;
            if (on_main == c.fail_on_main) {
                failed = true;
                throw std::runtime_error("boom");
            }
            // Wait until the failing side has run a task, so that both sides run one.
            while (!failed) std::this_thread::yield();
        };
        clear_logs(device);
        try {
            s.frame(4, 1);
            FAIL() << "the frame did not fail";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
        EXPECT_TRUE(device.executions.empty());
        EXPECT_TRUE(device.log.named("submit_executed").empty());
        EXPECT_TRUE(device.immediate().log.named("execute_secondary_command_lists").empty());
        if (!c.fail_on_main && !c.secondary) {
            // A worker's failure stops the task system for good.
            device.on_begin = nullptr;
            EXPECT_THROW(s.frame(4, 1), exceptions::any_error);
        }
        device.on_begin = nullptr;
    }
    // A new task system and renderer draw again.
    stage fresh(device, c.target, 2);
    fresh.frame(4, 1);
    EXPECT_EQ(fresh.renderer.draw_call_total(), fresh.content.drawn->draw_call_count(4, 1));
}

INSTANTIATE_TEST_SUITE_P(
    fake, renderer_failures,
    ::testing::Values(
        failure_case{"worker", platform::directx11, false, false, "std::runtime_error: boom"},
        failure_case{"main_thread", platform::directx11, false, true, "boom"},
        failure_case{"pool_job", platform::vulkan, true, false, "boom"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::graphics::rendering
