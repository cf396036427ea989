// The same draws recorded on the immediate context and split over deferred contexts on the
// task system's threads: the work the runtime executes must be the same, draw for draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/run_batch.h"
#include "engine/concurrent/thread_data.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/typed_shader.h"
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"
#include "tests/engine/graphics/dx/support/dx_draw_scene.h"

namespace vyre::graphics::dx {
namespace {

using graphics::testing::draw_scene;
using testing::dx_device_test;

// Divides evenly by both thread counts used below. run_deferred truncates the division, so five
// threads would record only 20 of the 24 draws.
constexpr int draw_total = 24;

// Flattens a draw record into one line, so that whole sequences can be compared, sorted and
// printed by the test framework. The separators keep neighbouring numbers apart; without them 1
// and 23 would read the same as 12 and 3.
std::string text_of(const win32::d3d11_test::draw_record& r) {
    std::ostringstream out;
    out << r.indexed << ' ' << r.count << ' ' << r.start << ' ' << r.base_vertex << ' ' << r.vertex_shader
        << ' ' << r.pixel_shader << ' ' << r.input_layout << ' ' << r.topology << ' ' << r.index_buffer << ' '
        << r.depth_stencil << ' ' << r.rasterizer << ' ' << r.depth_stencil_state << ' ' << r.stencil_reference
        << ' ' << r.blend << ' ' << r.sample_mask << ' ' << r.viewport.Width << 'x' << r.viewport.Height;
    // Covers the first four slots of each kind; a difference in a higher slot would not show in
    // the text.
    for (std::size_t i = 0; i < 4; ++i) {
        out << " | " << r.vertex_buffers[i] << ' ' << r.strides[i] << ' ' << r.vertex_constants[i].buffer << ' '
            << r.vertex_constants[i].first << ' ' << r.vertex_constants[i].count << ' '
            << r.pixel_constants[i].buffer << ' ' << r.pixel_constants[i].first << ' '
            << r.pixel_constants[i].count << ' ' << r.pixel_views[i] << ' ' << r.pixel_samplers[i] << ' '
            << r.render_targets[i];
    }
    for (const float f : r.blend_factor) out << ' ' << f;
    return out.str();
}

class recording_task final : public concurrent::dispatching_task {
public:
    explicit recording_task(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void execute() override { m_work(); }

private:
    std::function<void()> m_work;
};

// Ends the batch loop by clearing a flag. The flag is a plain bool, not an atomic, so the task
// asks to run on thread 0 instead of on whichever thread is free. It is held by reference and must
// outlive the task.
class loop_exit final : public concurrent::dispatching_task {
public:
    explicit loop_exit(bool& flag) : m_flag(flag) {}
    bool has_thread_affinity() const override { return true; }
    std::size_t thread_index() const override { return 0; }

protected:
    void execute() override { m_flag = false; }

private:
    bool& m_flag;
};

class dx_recording_paths : public dx_device_test {
protected:
    void SetUp() override {
        // Thread data is created before the device and destroyed after it, so it is there for the
        // device's whole life.
        concurrent::thread_data::get_or_create();
        dx_device_test::SetUp();
        scene = testing::make_draw_scene(*device);
        scene->registry.set(&ring);
        program = std::make_unique<shading_program>(
            *device,
            std::make_shared<vertex_shader>(*device, device->create_vertex_shader(testing::geometry_vs, "VS", "", {})),
            std::make_shared<pixel_shader>(*device, device->create_pixel_shader(testing::geometry_ps, "PS", "", {})),
            *shader_input_source_collection_builder().build(), scene->quad_layout, true, false, false);
        layout = device->resource_factory()->create_input_layout(scene->quad_layout, program->vertex()->native());
        target = scene->target_view(scene->make_target(32, 32));
        viewport area;
        area.width = area.height = 32.0f;
        area.max_depth = 1.0f;
        port = device->create_viewport(area);
        constants = std::make_unique<constant_buffer_ring>(scene->registry, *device, 1 << 16);
        // One entry per draw, so threads that bind different draws read different entries.
        table = device->create_parameter_binding_table(draw_total, 0, program->native());
        constants->map_current(*device->immediate_context());
        // Each draw gets its own 32-byte section and its own table entry, all prepared on this
        // thread while the ring is mapped. Recording later only refers to entries by index, so the
        // threads share the table without writing to it.
        for (int i = 0; i < draw_total; ++i) {
            sections.push_back(std::make_unique<constant_stream_section>(*device, *constants, 32));
            sections.back()->map(*device->immediate_context());
            inputs.push_back(scene->geometry_inputs(*sections.back(), scene->texture_view));
            const shader_input_source_collection* list[] = {inputs.back().get()};
            device->bind_parameters(table, list, program->native(), i);
        }
        constants->unmap_and_advance();
        // Has to be on before a test records its first draw, since the comparisons rest on these
        // records.
        win32::d3d11_test::enable_draw_records(device->native_immediate_context(), true);
    }
    void TearDown() override {
        device->destroy_parameter_binding_table(table);
        device->destroy_viewport(port);
        inputs.clear();
        sections.clear();
        constants.reset();
        program.reset();
        scene.reset();
        dx_device_test::TearDown();
        concurrent::thread_data::destroy_current();
    }

    // Draws [first, end) of the pass, each with its own entry, as a render thread does.
    void record(device_context& context, int first, int end) {
        // A deferred context does not inherit the immediate context's state, and a reused one may
        // hold state from its last range. Every range therefore starts from cleared state and sets
        // up the full pipeline, which is what makes a split pass equal to a whole one.
        context.clear_state();
        context.state.use_one_render_target();
        context.state.render_targets[0] = target;
        context.state.primitive_topology = primitive_topology::triangle_list;
        context.state.program = program->native();
        context.state.input_layout = layout;
        context.state.set_vertex_buffer(scene->quad_vertices, 16, 0);
        context.state.index_buffer = scene->quad_indices;
        context.set_viewport(port);
        // Applied once per range, because only the parameters change between the draws that
        // follow.
        context.apply_pipeline_state();
        for (int i = first; i < end; ++i) {
            context.bind_program_parameters(table, i);
            context.apply_buffers();
            // The draw number is passed as the last argument, so each draw has a distinct text and
            // a swapped or missing draw is noticed.
            context.draw_indexed(6, 0, i);
            ++context.draw_count;
        }
    }
    // The executed draws, as one sorted multiset and per list in order.
    std::vector<std::string> executed() {
        std::vector<std::string> texts;
        // Taking the records also removes them, so each call returns just the draws executed since
        // the previous one.
        for (const auto& r : win32::d3d11_test::take_draw_records(device->native_immediate_context())) {
            texts.push_back(text_of(r));
        }
        return texts;
    }
    std::vector<std::string> run_deferred(std::size_t threads) {
        concurrency_tools tools(threads + 1);
        std::vector<std::unique_ptr<device_context>> contexts;
        // Each recorder has its own context, as a context must not be used by two threads at once.
        for (std::size_t t = 0; t < threads; ++t) contexts.push_back(device->create_device_context());
        bool loop = true;
        auto exit = std::make_shared<loop_exit>(loop);
        std::vector<std::shared_ptr<concurrent::dispatching_task>> roots;
        // With four threads each range has 6 draws, so t = 2 records draws 12 to 17.
        const int per_thread = draw_total / static_cast<int>(threads);
        for (std::size_t t = 0; t < threads; ++t) {
            const int first = static_cast<int>(t) * per_thread;
            // t and first are captured by value because they change with each iteration. The rest
            // is captured by reference and stays valid, since the batch ends inside this function.
            auto node = std::make_shared<recording_task>([&, t, first] {
                record(*contexts[t], first, first + per_thread);
                contexts[t]->finish_command_list();
            });
            // The exit task waits for every recorder, so the loop flag is cleared only after all
            // lists are finished.
            node->add_dependant(exit);
            roots.push_back(node);
        }
        concurrent::run_batch(tools, roots, loop);
        // Lists are executed here one after another in index order, whichever thread finished
        // first. This makes the result repeatable.
        for (auto& context : contexts) context->execute_command_list();
        return executed();
    }

    constant_buffer_ring_size ring{2};
    std::unique_ptr<draw_scene> scene;
    std::unique_ptr<shading_program> program;
    input_layout* layout = nullptr;
    native_render_target_view target{};
    native_viewport port{};
    std::unique_ptr<constant_buffer_ring> constants;
    std::vector<std::unique_ptr<constant_stream_section>> sections;
    std::vector<std::unique_ptr<shader_input_source_collection>> inputs;
    native_parameter_binding_table table{};
};

TEST_F(dx_recording_paths, deferred_threads_execute_the_same_draws_as_the_immediate_context) {
    record(*device->immediate_context(), 0, draw_total);
    const std::vector<std::string> direct = executed();
    // Stops here if the reference itself is incomplete, as comparing against it would prove
    // nothing.
    ASSERT_EQ(direct.size(), static_cast<std::size_t>(draw_total));
    for (const std::size_t threads : {2u, 4u}) {
        const std::vector<std::string> split = run_deferred(threads);
        EXPECT_EQ(split.size(), direct.size()) << threads;
        // Each list keeps its draws in order, and the lists run in task order: here the
        // whole sequence is the immediate one.
        EXPECT_EQ(split, direct) << threads << " threads";
        // If the ordered comparison above fails, this one tells whether only the order differs or
        // the draws themselves do.
        std::vector<std::string> sorted = split;
        std::vector<std::string> expected = direct;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
    // One immediate pass and two deferred passes of 24 draws make 72; taking the records does not
    // reset this counter.
    EXPECT_EQ(win32::d3d11_test::counters(device->native_immediate_context()).draws_executed,
              3u * draw_total);
}

TEST_F(dx_recording_paths, frames_recorded_again_take_no_more_command_memory) {
    auto context = device->create_device_context();
    auto* native = static_cast<dx_device_context&>(*context).native();
    std::size_t warmed_up = 0;
    for (int frame = 0; frame < 100; ++frame) {
        record(*context, 0, draw_total);
        context->finish_command_list();
        context->execute_command_list();
        // The first two frames may still allocate. The count after the second is the mark that the
        // remaining 98 frames must not exceed.
        if (frame == 1) warmed_up = win32::d3d11_test::arena_chunks(native);
    }
    EXPECT_EQ(win32::d3d11_test::arena_chunks(native), warmed_up);
    // Nothing was taken during the loop, so all 2400 draws are still there. This shows that the
    // memory stayed level while every frame was really executed.
    EXPECT_EQ(executed().size(), 100u * draw_total);
}

} // namespace
} // namespace vyre::graphics::dx
