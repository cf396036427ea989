#include <functional>

#include <gtest/gtest.h>

#include "engine/graphics/graphics_error.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics {
namespace {

using testing::recording_device;

// Every field of the state block, checked against its default.
struct field_check {
    const char* field;
    std::function<bool(const device_context_state&)> is_default;
};

const std::vector<field_check>& default_checks() {
    static const std::vector<field_check> checks{
        {"rasterizer_state", [](const auto& s) { return s.rasterizer_state == nullptr; }},
        {"depth_stencil_state", [](const auto& s) { return s.depth_stencil_state == nullptr; }},
        {"stencil_reference", [](const auto& s) { return s.stencil_reference == 0; }},
        {"blend_state", [](const auto& s) { return s.blend_state == nullptr; }},
        {"blend_factor",
         [](const auto& s) { return s.blend_factor == std::array<float, 4>{1, 1, 1, 1}; }},
        {"sample_mask", [](const auto& s) { return s.sample_mask == 0xFFFFFFFF; }},
        {"primitive_topology", [](const auto& s) { return s.primitive_topology == 0; }},
        {"input_layout", [](const auto& s) { return s.input_layout == nullptr; }},
        {"index_buffer", [](const auto& s) { return !s.index_buffer; }},
        {"index_format", [](const auto& s) { return s.index_format == 0; }},
        {"index_offset", [](const auto& s) { return s.index_offset == 0; }},
        {"vertex_buffers", [](const auto& s) { return s.vertex_buffers.empty(); }},
        {"vertex_strides", [](const auto& s) { return s.vertex_strides.empty(); }},
        {"vertex_offsets", [](const auto& s) { return s.vertex_offsets.empty(); }},
        {"render_targets", [](const auto& s) { return s.render_targets.empty(); }},
        {"depth_stencil_view", [](const auto& s) { return !s.depth_stencil_view; }},
        {"program", [](const auto& s) { return !s.program; }},
    };
    return checks;
}

void dirty(device_context_state& state) {
    static rasterizer_state* const any_rasterizer = reinterpret_cast<rasterizer_state*>(8);
    static depth_stencil_state* const any_depth = reinterpret_cast<depth_stencil_state*>(8);
    static blend_state* const any_blend = reinterpret_cast<blend_state*>(8);
    static input_layout* const any_layout = reinterpret_cast<input_layout*>(8);
    void* const any = reinterpret_cast<void*>(8);
    state.rasterizer_state = any_rasterizer;
    state.depth_stencil_state = any_depth;
    state.stencil_reference = 3;
    state.blend_state = any_blend;
    state.blend_factor = {0, 0, 0, 0};
    state.sample_mask = 1;
    state.primitive_topology = primitive_topology::triangle_strip;
    state.input_layout = any_layout;
    state.index_buffer = {any};
    state.index_format = 42;
    state.index_offset = 6;
    state.vertex_buffers = {{any}, {any}};
    state.vertex_strides = {16, 16};
    state.vertex_offsets = {0, 0};
    state.render_targets = {{any}, {any}, {any}, {any}};
    state.depth_stencil_view = {any};
    state.program = {any};
}

enum class how { constructed, cleared, reset };

class state_defaults_test : public ::testing::TestWithParam<how> {};

TEST_P(state_defaults_test, every_field_holds_its_default) {
    recording_device device;
    auto context = device.create_device_context();
    if (GetParam() == how::cleared) {
        dirty(context->state);
        context->clear_state();
    } else if (GetParam() == how::reset) {
        dirty(context->state);
        context->state.reset_state();
    }
    for (const field_check& check : default_checks()) {
        EXPECT_TRUE(check.is_default(context->state)) << check.field;
    }
}

INSTANTIATE_TEST_SUITE_P(contexts, state_defaults_test,
                         ::testing::Values(how::constructed, how::cleared, how::reset),
                         [](const auto& info) {
                             switch (info.param) {
                             case how::constructed: return std::string("constructed");
                             case how::cleared: return std::string("cleared");
                             case how::reset: return std::string("reset");
                             }
                             return std::string();
                         });

TEST(state_block, set_vertex_buffer_leaves_exactly_one_stream) {
    device_context_state state;
    state.vertex_buffers = {{reinterpret_cast<void*>(1)}, {reinterpret_cast<void*>(2)},
                            {reinterpret_cast<void*>(3)}};
    state.vertex_strides = {4, 8, 12};
    state.vertex_offsets = {0, 4, 8};

    state.set_vertex_buffer({reinterpret_cast<void*>(9)}, 20, 40);

    ASSERT_EQ(state.vertex_buffers.size(), 1u);
    ASSERT_EQ(state.vertex_strides.size(), 1u);
    ASSERT_EQ(state.vertex_offsets.size(), 1u);
    EXPECT_EQ(state.vertex_buffers[0].pointer, reinterpret_cast<void*>(9));
    EXPECT_EQ(state.vertex_strides[0], 20u);
    EXPECT_EQ(state.vertex_offsets[0], 40u);
}

TEST(state_block, set_vertex_buffer_grows_empty_lists) {
    device_context_state state;
    state.set_vertex_buffer({reinterpret_cast<void*>(9)}, 20, 40);
    EXPECT_EQ(state.vertex_buffers.size(), 1u);
    EXPECT_EQ(state.vertex_offsets[0], 40u);
}

TEST(state_block, use_one_render_target_grows_and_shrinks_to_one_entry) {
    device_context_state state;
    state.use_one_render_target();
    ASSERT_EQ(state.render_targets.size(), 1u);
    EXPECT_FALSE(state.render_targets[0]);

    state.render_targets = {{reinterpret_cast<void*>(1)}, {reinterpret_cast<void*>(2)},
                            {reinterpret_cast<void*>(3)}};
    state.use_one_render_target();
    EXPECT_EQ(state.render_targets.size(), 1u);
}

TEST(inline_list, a_fifth_entry_throws_and_leaves_the_list_intact) {
    inline_list<std::uint32_t, 4> list{1, 2, 3, 4};
    EXPECT_THROW(list.push_back(5), graphics_error);
    EXPECT_THROW(list.resize(5), graphics_error);
    EXPECT_THROW((list = {1, 2, 3, 4, 5}), graphics_error);
    EXPECT_EQ(list, (inline_list<std::uint32_t, 4>{1, 2, 3, 4}));
}

TEST(inline_list, resize_value_initialises_new_entries) {
    inline_list<std::uint32_t, 4> list{7, 7, 7};
    list.resize(1);
    list.resize(3);
    EXPECT_EQ(list, (inline_list<std::uint32_t, 4>{7, 0, 0}));
}

TEST(inline_list, indexing_past_the_length_throws) {
    inline_list<std::uint32_t, 4> list{1};
    EXPECT_THROW(list[1], graphics_error);
}

} // namespace
} // namespace vyre::graphics
