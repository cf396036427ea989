// The 2D tools' rectangles on the recording device: the reference-to-clip matrix, the
// vertices of a collection and the renderer's table entries, constant windows and draws.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/tools/reference_to_clip.h"
#include "engine/graphics/tools/static_textured_2d_rectangle_collection.h"
#include "engine/graphics/tools/textured_rectangle_renderer.h"
#include "tests/engine/graphics/support/recording_device.h"
#include "tests/engine/graphics/support/tools_registry.h"

namespace vyre::graphics::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing::recorded_call;

std::vector<float> floats_of(const math::matrix4& m) {
    // Takes the elements in memory order, row after row, so the tests below pin the stored layout
    // as well as the mapping it stands for.
    return std::vector<float>(&m.elements[0][0], &m.elements[0][0] + 16);
}

TEST(reference_to_clip, maps_reference_pixels_with_clip_y_up_off_vulkan) {
    const math::matrix4 m = reference_to_clip(640, 360, 0, platform::directx11);
    // With a column vector, the first row gives x * 2/640 - 1 and the second 1 - y * 2/360.
    // Reference point (0, 0) lands on (-1, 1), the upper left corner, and (640, 360) on (1, -1).
    EXPECT_THAT(floats_of(m), ElementsAre(0.003125f, 0, 0, -1, 0, -0.0055555557f, 0, 1, 0, 0,
                                          -1, 0, 0, 0, 0, 1));
}

TEST(reference_to_clip, is_written_transposed_with_clip_y_down_on_vulkan) {
    const math::matrix4 m = reference_to_clip(640, 360, 0, platform::vulkan);
    // The translation sits in the last four floats, which is the transposed form, and the y scale
    // is positive: y 0 goes to -1 and y 360 to 1, as clip y points down on Vulkan.
    EXPECT_THAT(floats_of(m), ElementsAre(0.003125f, 0, 0, 0, 0, 0.0055555557f, 0, 0, 0, 0, -1,
                                          0, -1, -1, 0, 1));
}

TEST(reference_to_clip, transposes_on_vulkan_plain_glsl_and_hud_only) {
    EXPECT_TRUE(transposes_shader_matrices(platform::vulkan));
    EXPECT_FALSE(transposes_shader_matrices(platform::directx11));
    EXPECT_FALSE(transposes_shader_matrices(platform::directx11_1));
    EXPECT_FALSE(transposes_shader_matrices(platform::directx12));
    EXPECT_TRUE(transposes_shader_matrices(platform::plain_glsl));
    EXPECT_TRUE(transposes_shader_matrices(platform::hud_only));
    // Plain GLSL differs from Direct3D 12 by the transposition alone. Its clip y keeps pointing
    // up, so the y direction and the transposition are two separate choices.
    const math::matrix4 m = reference_to_clip(640, 360, 0, platform::plain_glsl);
    EXPECT_EQ(m, math::transpose(reference_to_clip(640, 360, 0, platform::directx12)));
}

// The HUD panel at rest has its top edge at y 296 of 360; shifted down by its height it
// sits wholly below the bottom edge.
TEST(reference_to_clip, the_offset_moves_points_down_on_every_platform) {
    const math::vector<float, 4> top_edge{320, 296, 0, 1};
    // The offset counts in reference pixels, before the scaling: 296 + 64 = 360, and 1 - 360 *
    // 2/360 = -1 with y up.
    const math::matrix4 direct3d = reference_to_clip(640, 360, 64, platform::directx12);
    EXPECT_FLOAT_EQ((direct3d * top_edge)[1], -1.0f);
    // The stored matrix is transposed, so it is turned back before it multiplies a column vector.
    // The same point then gives 360 * 2/360 - 1 = 1, the lower edge with y down.
    const math::matrix4 vulkan = math::transpose(reference_to_clip(640, 360, 64, platform::vulkan));
    EXPECT_FLOAT_EQ((vulkan * top_edge)[1], 1.0f);
}

// ---- collection ------------------------------------------------------------------------

std::vector<textured_vertex> vertices_of(const static_textured_2d_rectangle_collection& c) {
    // The collection must have been built with at least one rectangle, since vertices() is null
    // otherwise. The bytes are copied into real vertices instead of being read through a cast
    // pointer.
    const std::vector<unsigned char>& bytes = c.vertices()->cpu_copy();
    std::vector<textured_vertex> vertices(bytes.size() / sizeof(textured_vertex));
    std::memcpy(vertices.data(), bytes.data(), bytes.size());
    return vertices;
}

// Twice the signed area by Vulkan's rule over framebuffer coordinates (y down); negative
// is clockwise on screen.
float vulkan_area(const textured_vertex& a, const textured_vertex& b, const textured_vertex& c) {
    // For (80, 40), (120, 40), (120, 60) the three products are -1600, 2400 and 0, so the result
    // is -0.5 * 800 = -400. Swapping two corners changes the sign.
    return -0.5f * ((a.x * b.y - b.x * a.y) + (b.x * c.y - c.x * b.y) + (c.x * a.y - a.x * c.y));
}

TEST(static_textured_2d_rectangle_collection, writes_two_clockwise_triangles_per_rectangle) {
    symbol_table symbols;
    testing::recording_device device;
    static_textured_2d_rectangle_collection collection(symbols);
    // The arguments are a centre and half extents, first for the position and then for the
    // texture: 100 ± 20 and 50 ± 10 give the corners (80, 40) and (120, 60), and 0.5 ± 0.5 gives
    // texture coordinates from 0 to 1.
    collection.add(100, 50, 20, 10, 0.5f, 0.5f, 0.5f, 0.5f);
    collection.build(device);
    ASSERT_NE(collection.vertices(), nullptr);
    // Six vertices of 16 bytes. The two corners on the diagonal are stored twice, as the triangles
    // share nothing.
    EXPECT_EQ(collection.vertices()->size(), 96u);
    EXPECT_EQ(collection.vertices()->stride(), 16u);
    EXPECT_EQ(collection.rectangle_count(), 1u);
    const std::vector<textured_vertex> v = vertices_of(collection);
    EXPECT_THAT(v, ElementsAre(textured_vertex{80, 40, 0, 0}, textured_vertex{120, 40, 1, 0},
                               textured_vertex{120, 60, 1, 1}, textured_vertex{80, 40, 0, 0},
                               textured_vertex{120, 60, 1, 1}, textured_vertex{80, 60, 0, 1}));
    // Both triangles are checked, because a wrong order in just one would leave half of the
    // rectangle facing the other way.
    EXPECT_LT(vulkan_area(v[0], v[1], v[2]), 0.0f);
    EXPECT_LT(vulkan_area(v[3], v[4], v[5]), 0.0f);
    // A dynamic vertex buffer with the vertices as its initial data.
    EXPECT_THAT(device.log.named("create_buffer").back().arguments, StartsWith("96 2 1 0 16 data"));
}

TEST(static_textured_2d_rectangle_collection, without_rectangles_makes_no_buffer_and_binds_none) {
    symbol_table symbols;
    testing::recording_device device;
    static_textured_2d_rectangle_collection collection(symbols);
    collection.build(device);
    EXPECT_EQ(collection.vertices(), nullptr);
    EXPECT_EQ(collection.rectangle_count(), 0u);
    EXPECT_TRUE(device.log.named("create_buffer").empty());
    // An empty build leaves a null buffer, so bind has to cope with that and leave the context's
    // vertex buffers untouched.
    collection.bind(*device.immediate_context());
    EXPECT_TRUE(device.immediate_context()->state.vertex_buffers.empty());
}

TEST(static_textured_2d_rectangle_collection, a_second_build_replaces_the_buffer) {
    symbol_table symbols;
    testing::recording_device device;
    static_textured_2d_rectangle_collection collection(symbols);
    collection.add(10, 10, 5, 5, 0.5f, 0.5f, 0.5f, 0.5f);
    collection.build(device);
    // Taken before the second build, because vertices() leads to another buffer afterwards and the
    // old handle is needed to check what was destroyed.
    const native_buffer first = collection.vertices()->native();
    collection.add(30, 10, 5, 5, 0.5f, 0.5f, 0.5f, 0.5f);
    collection.build(device);
    // Building does not empty the collection: the rectangle added before the first build still
    // counts after the second.
    EXPECT_EQ(collection.rectangle_count(), 2u);
    EXPECT_EQ(device.log.named("destroy_buffer").back().arguments, testing::text(first));
    device_context& context = *device.immediate_context();
    collection.bind(context);
    ASSERT_EQ(context.state.vertex_buffers.size(), 1u);
    EXPECT_EQ(context.state.vertex_buffers[0], collection.vertices()->native());
    EXPECT_EQ(context.state.vertex_strides[0], 16u);
}

// ---- renderer --------------------------------------------------------------------------

struct entry_case {
    // Ends up in the test's name, so it has to be unique among the rows and made of letters,
    // digits and underscores.
    const char* name;
    platform target;
    // Windows per entry offered by the registry. The two Direct3D 11 rows offer 2 and still expect
    // a single window per entry.
    int ring;
    int entries;
    int drawn_entry;
    // Native binds made by one bind_parameters call: one for each window of the entry.
    int binds;
    // On the ring platforms this is drawn_entry * ring + draw % ring: entry 1 with a ring of 4
    // gives 4, 5, 6, 7 and then 4 again. On Direct3D 11 it is drawn_entry itself.
    std::vector<int> physical;   // of five draws of drawn_entry
    // On the ring platforms, the physical entry times 256, so entry 4 maps at 1024. On Direct3D 11
    // it stays 0, even for the second entry.
    std::vector<int> offsets;    // of their maps
    // A plain write leaves the other windows' contents alone, which the ring relies on; discarding
    // goes with the single window that is rewritten for each draw.
    map_type type;
};

class renderer_entries : public ::testing::TestWithParam<entry_case> {};

// Reads one space-separated field, counted from 0, out of each call's arguments. It steps over a
// space for each field before the wanted one, and stoi stops at the space after it. With "7 12 3"
// and field 1 the result is 12. The arguments must have that many fields.
std::vector<int> ints_at(const std::vector<recorded_call>& calls, std::size_t field) {
    std::vector<int> values;
    for (const recorded_call& call : calls) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < field; ++i) start = call.arguments.find(' ', start) + 1;
        values.push_back(std::stoi(call.arguments.substr(start)));
    }
    return values;
}

TEST_P(renderer_entries, each_draw_takes_the_next_window_of_its_entry) {
    const entry_case& c = GetParam();
    testing::recording_device device;
    testing::tools_registry services(device, c.target, c.ring);
    textured_rectangle_renderer renderer(services.registry, c.entries);
    static_textured_2d_rectangle_collection collection(services.symbols);
    collection.add(10, 10, 5, 5, 0.5f, 0.5f, 0.5f, 0.5f);
    collection.build(device);
    // A fresh handle is enough for a texture, as nothing is sampled here. It is set ahead of
    // bind_parameters, which binds it together with the constants.
    renderer.set_constant_section(native_shader_resource_view{device.next_handle()});
    // Drops what the setup recorded, so the count below covers bind_parameters alone.
    device.log.clear();
    renderer.bind_parameters(collection, c.drawn_entry);
    EXPECT_EQ(device.log.named("bind_parameters_native").size(), static_cast<std::size_t>(c.binds));

    testing::recording_context& context = *static_cast<testing::recording_context*>(
        device.immediate_context());
    // Five draws are one more than the longest ring, so both ring rows show the return to the
    // entry's first window.
    for (int draw = 0; draw < 5; ++draw) renderer.draw(context, collection, c.drawn_entry);
    EXPECT_EQ(ints_at(context.log.named("bind_program_parameters"), 1), c.physical);
    // In a recorded map, field 2 is the type, field 4 the size and field 5 the offset. The size is
    // the full 256-byte window, more than the 80 bytes of constants in it.
    EXPECT_EQ(ints_at(context.log.named("map"), 5), c.offsets);
    EXPECT_EQ(ints_at(context.log.named("map"), 2),
              std::vector<int>(5, static_cast<int>(c.type)));
    EXPECT_EQ(ints_at(context.log.named("map"), 4), std::vector<int>(5, 256));
}

// The rows that draw entry 1 show where an entry starts: after the whole ring of entry 0 on
// Direct3D 12, and right after its one window on Direct3D 11.1.
INSTANTIATE_TEST_SUITE_P(
    platforms, renderer_entries,
    ::testing::Values(
        entry_case{"vulkan", platform::vulkan, 3, 1, 0, 3, {0, 1, 2, 0, 1},
                   {0, 256, 512, 0, 256}, map_type::write},
        entry_case{"directx12_second_entry", platform::directx12, 4, 2, 1, 4, {4, 5, 6, 7, 4},
                   {1024, 1280, 1536, 1792, 1024}, map_type::write},
        entry_case{"directx11", platform::directx11, 2, 1, 0, 1, {0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0}, map_type::write_discard},
        entry_case{"directx11_1_second_entry", platform::directx11_1, 2, 2, 1, 1,
                   {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, map_type::write_discard}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives the tests three built rectangles and a renderer with two entries on a ring of 3. Only
// entry 0 is bound, which is the one the tests draw with.
class renderer_test : public ::testing::Test {
protected:
    renderer_test() {
        collection.add(10, 10, 5, 5, 0.5f, 0.5f, 0.5f, 0.5f);
        collection.add(30, 10, 5, 5, 0.5f, 0.5f, 0.5f, 0.5f);
        collection.add(50, 10, 5, 5, 0.5f, 0.5f, 0.5f, 0.5f);
        collection.build(device);
        renderer.set_constant_section(native_shader_resource_view{device.next_handle()});
        renderer.bind_parameters(collection, 0);
        // Clears the context's log only. The device's log keeps the calls made during
        // construction, and the tests that look there see those too.
        context().log.clear();
    }

    testing::recording_context& context() {
        return *static_cast<testing::recording_context*>(device.immediate_context());
    }

    // The order of these members matters: services takes the device, and the renderer and the
    // collection take parts of services, so each is made after what it is given and destroyed
    // before it.
    testing::recording_device device;
    testing::tools_registry services{device, platform::vulkan, 3};
    textured_rectangle_renderer renderer{services.registry, 2};
    static_textured_2d_rectangle_collection collection{services.symbols};
};

TEST_F(renderer_test, writes_the_matrix_rows_then_the_alpha) {
    float matrix[16];
    // Sixteen different values, so a transposed or shifted copy would not compare equal.
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(i + 1);
    renderer.set_reference_to_view_clip(matrix);
    renderer.set_alpha(0.25f);
    renderer.draw(context(), collection);
    renderer.set_alpha(0.5f);
    renderer.draw(context(), collection);

    const auto map = context().log.named("map");
    ASSERT_EQ(map.size(), 2u);
    // The recorded arguments begin with the buffer's handle as a number, and stoull stops at the
    // space behind it.
    const native_buffer constants{reinterpret_cast<void*>(std::stoull(map[0].arguments))};
    const std::vector<unsigned char>& bytes = *device.buffer_bytes(constants);
    // One buffer holds two entries of three windows each, 1536 bytes.
    EXPECT_EQ(bytes.size(), 2u * 3u * 256u);
    std::vector<float> written(20);
    // Both windows are read after the second draw, so the first must still hold 0.25 once 0.5 has
    // been written beside it. The 80 bytes are the sixteen matrix floats and a row of four that
    // starts with the alpha and is filled with zeros.
    for (const auto& [offset, alpha] : {std::pair{0, 0.25f}, std::pair{256, 0.5f}}) {
        std::memcpy(written.data(), bytes.data() + offset, 80);
        std::vector<float> expected(matrix, matrix + 16);
        expected.insert(expected.end(), {alpha, 0, 0, 0});
        EXPECT_EQ(written, expected) << "window at " << offset;
    }
}

TEST_F(renderer_test, draws_inside_the_open_pass_without_touching_passes_or_the_draw_count) {
    // Starting from 7 makes a reset show as well as an increment.
    context().draw_count = 7;
    renderer.draw(context(), collection);
    // The whole list is matched, so beginning or ending a pass would fail here, as would applying
    // the state before the constants are written.
    EXPECT_THAT(context().log.names(),
                ElementsAre("map", "unmap", "apply_pipeline_state", "bind_program_parameters",
                            "apply_buffers", "draw"));
    EXPECT_EQ(context().log.named("draw")[0].arguments, "18 0");
    EXPECT_EQ(context().draw_count, 7u);
    const device_context_state& state = context().state;
    EXPECT_EQ(state.primitive_topology, primitive_topology::triangle_list);
    EXPECT_EQ(state.vertex_buffers[0], collection.vertices()->native());
    EXPECT_EQ(state.vertex_strides[0], 16u);
    EXPECT_FALSE(state.index_buffer);
    const standard_states& presets = device.resource_factory()->standard_state_set();
    EXPECT_EQ(state.rasterizer_state, presets.rasterizer(3));
    EXPECT_EQ(state.depth_stencil_state, presets.depth_stencil(2));
    EXPECT_EQ(state.blend_state, presets.blend(1));
    // This looks back to the device's construction: neither the vertices nor the constants go
    // through update_buffer.
    EXPECT_TRUE(device.log.named("update_buffer").empty());
}

TEST_F(renderer_test, draws_a_range_of_rectangles_and_nothing_for_an_empty_one) {
    // After the entry come the first rectangle and the count, and leaving out the count means all
    // that remain. One rectangle from 1 is 6 vertices from vertex 6; from 2 of 3, one remains, 6
    // vertices from vertex 12.
    renderer.draw(context(), collection, 0, 1, 1);
    renderer.draw(context(), collection, 0, 2);
    // A first rectangle equal to the number held is accepted, and so is a count of 0; both draw
    // nothing.
    renderer.draw(context(), collection, 0, 3);
    renderer.draw(context(), collection, 0, 1, 0);
    const auto draws = context().log.named("draw");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].arguments, "6 6");
    EXPECT_EQ(draws[1].arguments, "6 12");
    // The empty draws stop before mapping, so they use up no window of the ring.
    EXPECT_EQ(context().log.named("map").size(), 2u);
}

TEST_F(renderer_test, an_entry_outside_the_count_throws) {
    EXPECT_THROW(renderer.bind_parameters(collection, 2), graphics_error);
    EXPECT_THROW(renderer.bind_parameters(collection, -1), graphics_error);
    EXPECT_THROW(renderer.draw(context(), collection, 2), graphics_error);
    // The refused draw throws before it records anything, so no window is mapped and no state is
    // applied.
    EXPECT_TRUE(context().log.calls().empty());
}

TEST_F(renderer_test, binds_the_texture_with_its_sampler_on_set_0_binding_1) {
    // The fixture bound one set of inputs per window, so the last belongs to window 2, which
    // starts at 512.
    const auto& inputs = device.bound_inputs.back();
    ASSERT_EQ(inputs.size(), 1u);
    const shader_input_source_collection& bound = *inputs[0];
    // The shader sees just the 80 bytes of constants, although the windows lie 256 apart.
    EXPECT_EQ(bound.find_constant_buffer(0)->size(), 80u);
    EXPECT_EQ(bound.find_constant_buffer(0)->offset(), 2u * 256u);
    EXPECT_EQ(bound.find_constant_buffer_kind(0), 0u);
    EXPECT_TRUE(bound.find_texture_and_sampler(0));
    EXPECT_EQ(bound.find_texture_kind(0), make_binding_kind(0, 1));
    EXPECT_EQ(bound.find_sampler(0), device.resource_factory()->default_sampler().get());
}

TEST(textured_rectangle_renderer, makes_one_blending_colour_program_from_its_platform_texts) {
    for (const platform target : {platform::vulkan, platform::directx12}) {
        // A new device for each platform, so that at(0) finds the calls of this round's renderer.
        testing::recording_device device;
        testing::tools_registry services(device, target, 3);
        { textured_rectangle_renderer renderer(services.registry, 1); }
        // Twelve characters take in the space after the name, so a longer name with the same
        // beginning would not match.
        EXPECT_EQ(device.log.named("create_vertex_shader").at(0).arguments.substr(0, 12),
                  "RectangleVS ");
        EXPECT_EQ(device.log.named("create_pixel_shader").at(0).arguments.substr(0, 12),
                  "RectanglePS ");
        const std::string program = device.log.named("create_shading_program").at(0).arguments;
        EXPECT_NE(program.find(" 1 0 1 -> "), std::string::npos) << program;
        EXPECT_EQ(device.log.named("create_parameter_binding_table").at(0).arguments.substr(0, 4),
                  "3 2 ");
        // The table goes first, then the program, then its shaders.
        const std::vector<std::string> names = device.log.names();
        const auto table = std::find(names.begin(), names.end(), "destroy_parameter_binding_table");
        const auto destroyed = std::find(names.begin(), names.end(), "destroy_shading_program");
        // If the table were never destroyed, its iterator would be the end and this would fail. A
        // missing program would pass here, so it needs the check that follows.
        EXPECT_LT(table, destroyed);
        EXPECT_NE(destroyed, names.end());
    }
}

TEST(textured_rectangle_renderer, refuses_plain_glsl_missing_services_and_no_entries) {
    testing::recording_device device;
    testing::tools_registry plain(device, platform::plain_glsl, 3);
    // Caught by hand because the message matters: it has to name the platform, not merely be an
    // error.
    try {
        textured_rectangle_renderer renderer(plain.registry, 1);
        FAIL() << "made a program for plain GLSL";
    } catch (const graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find("No shader texts for platform 4 (plain GLSL)"),
                  std::string::npos);
    }
    testing::tools_registry services(device, platform::vulkan, 3);
    // Both services are still present here, so the count of 0 is what gets refused. They are taken
    // out afterwards because set changes the registry for the rest of the test.
    EXPECT_THROW(textured_rectangle_renderer(services.registry, 0), graphics_error);
    services.registry.set<constant_buffer_ring_size>(nullptr);
    EXPECT_THROW(textured_rectangle_renderer(services.registry, 1), graphics_error);
    services.registry.set<graphics::device>(nullptr);
    EXPECT_THROW(textured_rectangle_renderer(services.registry, 1), graphics_error);
}

} // namespace
} // namespace vyre::graphics::tools
