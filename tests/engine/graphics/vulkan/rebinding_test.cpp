// Binding a table entry again, frame after frame: collections that have not changed are not
// searched again, but whatever changed since (the collections, their contents, the buffer a
// constant section was last mapped in, the entry before it) still reaches the sets.
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"
#include "tests/engine/graphics/vulkan/support/vulkan_draw_scene.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::vulkan {
namespace {

// Per-draw constants as plain uniforms beside the texture in set 2: binding 1 and 0.
const char* const set2_constants_vs =
    "layout(location = 0) in vec2 position;\n"
    "layout(location = 1) in vec2 uv;\n"
    "layout(location = 0) out vec2 texcoord;\n"
    "layout(set = 2, binding = 1) uniform GeometryConstants { vec4 rect; vec4 tint; } geometry;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vec4(geometry.rect.xy + position * geometry.rect.zw, 0.0, 1.0);\n"
    "    texcoord = uv;\n"
    "}\n";
// The block repeats the vertex shader's declaration member for member, because both stages read
// the same buffer at set 2, binding 1. The texture sits beside it at binding 0, so a change of
// either input concerns the same descriptor set.
const char* const set2_constants_ps =
    "layout(location = 0) in vec2 texcoord;\n"
    "layout(location = 0) out vec4 colour;\n"
    "layout(set = 2, binding = 1) uniform GeometryConstants { vec4 rect; vec4 tint; } geometry;\n"
    "layout(set = 2, binding = 0) uniform sampler2D Texture;\n"
    "void main() { colour = textureLod(Texture, texcoord, 0.0) * geometry.tint; }\n";

// Two textures, in sets 0 and 2 around an empty set 1; the product of the two samples.
const char* const two_sets_ps =
    "layout(location = 0) in vec2 texcoord;\n"
    "layout(location = 0) out vec4 colour;\n"
    "layout(set = 0, binding = 0) uniform sampler2D First;\n"
    "layout(set = 2, binding = 0) uniform sampler2D Second;\n"
    "void main() { colour = textureLod(First, texcoord, 0.0) * textureLod(Second, texcoord, 0.0); }\n";

// Tests create programs and tables through the helpers, which record each handle for TearDown to
// destroy. The table added last is the one that bind() writes to.
class rebinding_test : public testing::device_test {
protected:
    void SetUp() override {
        device_test::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the device is dereferenced; after a skip there is no device.
        if (IsSkipped() || HasFatalFailure()) return;
        scene = testing::make_draw_scene(*device);
    }
    // Also runs after a skipped SetUp: both vectors are empty then and the resets act on null
    // pointers, so the missing device is not touched. Otherwise tables go before the programs they
    // were made for, and everything goes before the base class destroys the device.
    void TearDown() override {
        for (const native_parameter_binding_table table : tables) {
            device->destroy_parameter_binding_table(table);
        }
        for (const native_shading_program program : programs) {
            device->destroy_shading_program(program);
        }
        ring.reset();
        scene.reset();
        device_test::TearDown();
    }

    device_context& immediate() { return *device->immediate_context(); }

    // Sampling the scene's texture, or a fresh target's.
    std::unique_ptr<shader_input_source_collection> texture_inputs() const {
        // Each call builds a new collection over the same view, so two results have equal contents
        // but different addresses.
        return scene->texture_inputs(scene->texture_view, 0);
    }
    // The new 2x2 target gives each call a view of its own, which is what lets a test expect a
    // different descriptor set.
    std::unique_ptr<shader_input_source_collection> other_texture_inputs() {
        return scene->texture_inputs(scene->sampled_view(scene->make_target(2, 2)), 0);
    }

    native_shading_program sampling_program(const shader_input_source_collection& inputs) {
        programs.push_back(device->create_shading_program(scene->fullscreen_vertex,
                                                          scene->sampling_pixel, inputs,
                                                          input_layout_desc{}, true, false, false));
        return programs.back();
    }

    native_shading_program program_of(native_vertex_shader vertex, native_pixel_shader pixel,
                                      const shader_input_source_collection& inputs) {
        programs.push_back(device->create_shading_program(vertex, pixel, inputs,
                                                          scene->quad_layout, true, false, false));
        return programs.back();
    }

    // Must be called before bind(), which takes tables.back(). The returned reference points at
    // the table object and not into the vector, so it stays valid when more tables are added,
    // until TearDown destroys the table.
    const vulkan_binding_table& table_for(native_shading_program program, std::uint32_t entries) {
        tables.push_back(device->create_parameter_binding_table(entries, 3, program));
        return *static_cast<const vulkan_binding_table*>(tables.back().pointer);
    }

    void bind(std::span<const shader_input_source_collection* const> inputs,
              native_shading_program program, int entry) {
        device->bind_parameters(tables.back(), inputs, program, entry);
    }

    // Maps the section in the ring's current slot, writes its constants, moves the ring on.
    void write_constants(constant_stream_section& section) {
        // The section is mapped while the ring's slot is mapped, and the ring moves on only after
        // the copy. Each call therefore puts the constants in the slot after the previous call's.
        // The values stay the same: position 0 lands at -1, position 1 at -1 + 1 * 2 = 1, and a
        // tint of 1 leaves the texture's colour alone.
        ring->map_current(immediate());
        const testing::geometry_constants constants{{-1, -1, 2, 2}, {1, 1, 1, 1}};
        std::memcpy(section.map(immediate()), &constants, sizeof constants);
        ring->unmap_and_advance();
    }

    std::unique_ptr<shader_input_source_collection> constants_in_set2(
        const constant_buffer& constants) const {
        shader_input_source_collection_builder builder;
        builder.add_constant_buffer(0, &constants);
        // The kinds have to match the layout qualifiers in the set2_constants shaders: set 2,
        // binding 1 for the constants and set 2, binding 0 for the texture.
        builder.add_constant_buffer_kind(0, make_binding_kind(2, 1));
        builder.add_texture(0, scene->texture_view, scene->clamp_sampler.get());
        builder.add_texture_kind(0, make_binding_kind(2, 0));
        return builder.build();
    }

    std::unique_ptr<testing::draw_scene> scene;
    // Created only by the tests that use constants; it stays null in the others.
    std::unique_ptr<constant_buffer_ring> ring;
    std::vector<native_shading_program> programs;
    std::vector<native_parameter_binding_table> tables;
};

// The first two binds cost one search for each entry, giving 2, and the four binds after them must
// leave the count there. Entry 1 has the same inputs as entry 0, so it reuses that set and a
// single pool is enough.
TEST_F(rebinding_test, unchanged_collections_are_not_searched_again) {
    const auto inputs = texture_inputs();
    const native_shading_program program = sampling_program(*inputs);
    const vulkan_binding_table& table = table_for(program, 2);
    const shader_input_source_collection* list[] = {inputs.get()};
    bind(list, program, 0);
    bind(list, program, 1);
    const VkDescriptorSet first = table.set0(0);
    EXPECT_EQ(table.searches(), 2u);

    bind(list, program, 0);
    bind(list, program, 1);
    // A collection built elsewhere makes the entries look at their own collections' generations.
    const auto unrelated = texture_inputs();
    bind(list, program, 0);
    bind(list, program, 1);
    EXPECT_EQ(table.searches(), 2u);
    EXPECT_EQ(table.set0(0), first);
    EXPECT_EQ(table.set0(1), first);
    EXPECT_TRUE(table.shares_previous_set0(1));
    EXPECT_EQ(table.pool_count(0), 1u);
}

// Four binds of one entry, each with a list that differs from the one before, give four searches.
// A new search does not have to mean a new set: the third finds the view that is already bound and
// keeps the set.
TEST_F(rebinding_test, another_list_is_searched_and_rebound) {
    const auto inputs = texture_inputs();
    const auto other = other_texture_inputs();
    const native_shading_program program = sampling_program(*inputs);
    const vulkan_binding_table& table = table_for(program, 1);
    const shader_input_source_collection* list[] = {inputs.get()};
    const shader_input_source_collection* other_list[] = {other.get()};
    const shader_input_source_collection* both[] = {other.get(), inputs.get()};
    bind(list, program, 0);
    const VkDescriptorSet first = table.set0(0);
    bind(other_list, program, 0);
    EXPECT_NE(table.set0(0), first);
    const VkDescriptorSet second = table.set0(0);
    // The first collection that holds the input wins, so this list finds the other view too.
    bind(both, program, 0);
    EXPECT_EQ(table.set0(0), second);
    bind(list, program, 0);
    // Compared with the second set only. Whether the first set comes back or a new one is written
    // is left open.
    EXPECT_NE(table.set0(0), second);
    EXPECT_EQ(table.searches(), 4u);
}

TEST_F(rebinding_test, a_collection_rebuilt_at_the_same_address_is_searched_and_rebound) {
    const auto first_lists = texture_inputs();
    const auto second_lists = other_texture_inputs();
    // The optional keeps its value in place, so emplace destroys the old collection and builds the
    // next at the same address. Comparing pointers alone would miss that change.
    std::optional<shader_input_source_collection> inputs;
    inputs.emplace(first_lists->lists());
    const native_shading_program program = sampling_program(*inputs);
    const vulkan_binding_table& table = table_for(program, 1);
    const shader_input_source_collection* list[] = {&*inputs};
    bind(list, program, 0);
    const VkDescriptorSet first = table.set0(0);

    inputs.emplace(second_lists->lists());
    // Guards the premise of the test: the list still holds the pointer taken before the rebuild,
    // so the next bind passes an identical list.
    ASSERT_EQ(&*inputs, list[0]);
    bind(list, program, 0);
    EXPECT_EQ(table.searches(), 2u);
    EXPECT_NE(table.set0(0), first);

    // A copy assigned over it is a change as well.
    *inputs = *first_lists;
    bind(list, program, 0);
    EXPECT_EQ(table.searches(), 3u);
}

// The collection stays the same throughout while the section moves to another buffer. The search
// count must stay at 1 although set 2 changes, so the current buffer has to be looked up on every
// bind, apart from the search.
TEST_F(rebinding_test, a_section_mapped_in_another_ring_slot_is_read_again) {
    ring = std::make_unique<constant_buffer_ring>(scene->registry, *device, 4096);
    constant_stream_section section(*device, *ring, sizeof(testing::geometry_constants));
    // Mapped once before the first bind, so that the section already has a buffer for the set to
    // refer to.
    write_constants(section);
    const auto inputs = constants_in_set2(section);
    const native_vertex_shader vertex =
        device->create_vertex_shader(set2_constants_vs, "VS", "", {});
    const native_pixel_shader pixel = device->create_pixel_shader(set2_constants_ps, "PS", "", {});
    const native_shading_program program = program_of(vertex, pixel, *inputs);
    const vulkan_binding_table& table = table_for(program, 1);
    const shader_input_source_collection* list[] = {inputs.get()};
    bind(list, program, 0);
    const VkDescriptorSet first = table.set2(0);
    bind(list, program, 0);
    EXPECT_EQ(table.set2(0), first);

    write_constants(section);
    bind(list, program, 0);
    EXPECT_NE(table.set2(0), first);
    EXPECT_EQ(table.searches(), 1u);
    // The fixture tracks programs and tables only, so a test that creates its own shaders destroys
    // them itself.
    device->destroy_shader(vertex);
    device->destroy_shader(pixel);
}

// Here the table accepts the section only in the buffer it was first bound with. The second
// refusal matters as much as the first: a failed bind must not be remembered as done, or the
// repeated call would pass quietly with the wrong buffer.
TEST_F(rebinding_test, dynamic_constants_mapped_in_another_buffer_are_refused_again) {
    ring = std::make_unique<constant_buffer_ring>(scene->registry, *device, 4096);
    constant_stream_section section(*device, *ring, sizeof(testing::geometry_constants));
    write_constants(section);
    const auto inputs = scene->geometry_inputs(section, scene->texture_view);
    const native_shading_program program =
        program_of(scene->geometry_vertex, scene->geometry_pixel, *inputs);
    // The returned reference is not needed, but the call is: it creates the table that bind()
    // uses.
    table_for(program, 1);
    const shader_input_source_collection* list[] = {inputs.get()};
    bind(list, program, 0);
    write_constants(section);
    EXPECT_THROW(bind(list, program, 0), vulkan_error);
    EXPECT_THROW(bind(list, program, 0), vulkan_error);
    // Back in the table's buffer, it binds again.
    write_constants(section);
    // Counting from the first write, this is the fourth, three advances later. The test relies on
    // the ring coming round to its first buffer after three.
    write_constants(section);
    EXPECT_NO_THROW(bind(list, program, 0));
}

TEST_F(rebinding_test, an_entry_bound_again_shares_set0_only_while_the_entry_before_agrees) {
    const auto inputs = texture_inputs();
    const auto other = other_texture_inputs();
    const native_shading_program program = sampling_program(*inputs);
    const vulkan_binding_table& table = table_for(program, 2);
    const shader_input_source_collection* list[] = {inputs.get()};
    const shader_input_source_collection* other_list[] = {other.get()};
    bind(list, program, 0);
    bind(list, program, 1);
    ASSERT_TRUE(table.shares_previous_set0(1));

    // Only entry 0 changes here; entry 1 gets the same list as before. Its sharing must still be
    // judged anew, because keeping it would make entry 1 sample the other texture.
    bind(other_list, program, 0);
    bind(list, program, 1);
    EXPECT_FALSE(table.shares_previous_set0(1));
    EXPECT_NE(table.set0(1), table.set0(0));

    // Entry 0 goes first, since entry 1 is compared with whatever the entry before it holds at
    // that moment.
    bind(list, program, 0);
    bind(list, program, 1);
    EXPECT_TRUE(table.shares_previous_set0(1));
    EXPECT_EQ(table.set0(1), table.set0(0));
}

// The recording binds sets 0 and 2 in two calls; validation fails a draw with a set unbound.
TEST_F(rebinding_test, sets_around_an_empty_set_are_both_bound_for_every_draw) {
    // Texture 0 is given no kind and is read by the shader at set 0, binding 0. Texture 1 is sent
    // to set 2, binding 0, which leaves set 1 empty between them.
    shader_input_source_collection_builder builder;
    builder.add_texture(0, scene->texture_view, scene->clamp_sampler.get());
    builder.add_texture(1, scene->texture_view, scene->clamp_sampler.get());
    builder.add_texture_kind(1, make_binding_kind(2, 0));
    const auto inputs = builder.build();
    const native_pixel_shader pixel = device->create_pixel_shader(two_sets_ps, "PS", "", {});
    // Neither helper fits: sampling_program fixes the pixel shader, and program_of fixes the
    // quad's input layout, while the fullscreen vertex shader is used with an empty one.
    programs.push_back(device->create_shading_program(scene->fullscreen_vertex, pixel, *inputs,
                                                      input_layout_desc{}, true, false, false));
    const native_shading_program program = programs.back();
    table_for(program, 2);
    const native_texture target = scene->make_target(2, 2);
    const native_render_target_view rtv = scene->target_view(target);
    device_context& context = immediate();
    scene->begin_pass(context, target, rtv, 2, 2);
    context.state.program = program;
    context.apply_pipeline_state();
    const shader_input_source_collection* list[] = {inputs.get()};
    // The second draw uses an entry with the same inputs as the first, so it also covers an entry
    // that can share its predecessor's set 0.
    for (int entry = 0; entry < 2; ++entry) {
        bind(list, program, entry);
        context.bind_program_parameters(tables.back(), entry);
        context.draw(3, 0);
    }
    scene->end_pass(context);
    // Both samplers read the same texture, whose channels are all 0 or 1. Since 0 * 0 = 0 and 1 *
    // 1 = 1, the product is the texture itself.
    EXPECT_EQ(testing::read_texture(*device, testing::native_texture_of(target)),
              testing::four_colour_pixels());
    device->destroy_shader(pixel);
}

} // namespace
} // namespace vyre::graphics::vulkan
