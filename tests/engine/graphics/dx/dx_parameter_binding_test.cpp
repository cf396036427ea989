/*
 * Checks that shader inputs given in source collections land in the right register slots of a
 * binding table's vertex and pixel records. The fixture builds a program, a ring with three
 * constant sections, two textures with views, two samplers and a two-entry table. Tests then call
 * bind_parameters and read the records back through table_of, or expect a refusal. Constant data
 * is described by windows counted in 16-byte constants, which is why offsets and sizes are divided
 * by 16.
 */
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>

#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/dx/dx_parameter_binding.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/built_in_programs.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/standard_states.h"
#include "engine/graphics/typed_shader.h"
#include "engine/graphics/view_descs.h"
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"

namespace vyre::graphics::dx {
namespace {

using testing::dx_device_test;

// Constant data at any offset of any buffer.
class placed_constants final : public constant_buffer {
public:
    // Nothing is validated here, which lets a test offer an offset that binding must refuse. The
    // buffer handle is borrowed and has to outlive this object.
    placed_constants(native_buffer buffer, std::uint32_t size, std::uint32_t offset)
        : m_buffer(buffer), m_size(size), m_offset(offset) {}
    native_buffer native() const override { return m_buffer; }
    std::uint32_t size() const override { return m_size; }
    std::uint32_t offset() const override { return m_offset; }

private:
    native_buffer m_buffer;
    std::uint32_t m_size;
    std::uint32_t m_offset;
};

// The offset becomes a first constant by dividing by 16, and the size becomes a count rounded up
// to a multiple of 16 constants. For example, 300 bytes need 19 constants and get 32, while offset
// 512 gives first constant 32. A size of zero still gets 16, and 1 << 20 bytes, or 65536
// constants, is capped at 4096.
TEST(dx_constant_windows, cover_the_reflected_size_in_whole_16_constant_steps) {
    const struct {
        std::uint32_t offset;
        std::uint32_t size;
        win32::UINT first;
        win32::UINT count;
    } cases[] = {{0, 112, 0, 16}, {256, 176, 16, 16}, {512, 300, 32, 32}, {0, 0, 0, 16}, {0, 1 << 20, 0, 4096}};
    for (const auto& c : cases) {
        const constant_window window = constant_window_of(c.offset, c.size);
        EXPECT_EQ(window.first, c.first) << c.size;
        EXPECT_EQ(window.count, c.count) << c.size;
    }
    // Offset 128 is constant 8, which is not a multiple of 16, so no window can start there.
    EXPECT_THROW(constant_window_of(128, 112), dx_error);
}

// Holds everything that a binding refers to for the length of a test. The sections keep their
// place in the ring's buffer, and the table's records are compared with the native pointers of
// these members.
class dx_binding : public dx_device_test {
protected:
    void SetUp() override {
        dx_device_test::SetUp();
        // The ring is constructed from this registry further down, so its size is registered
        // beforehand.
        registry.set(&ring_size);
        // program() dereferences this collection, so it has to exist before the first program is
        // made.
        empty = shader_input_source_collection_builder().build();
        render = program(rendering::render_shaders::hlsl, "RenderVS", "RenderPS");
        ring = std::make_unique<constant_buffer_ring>(registry, *device, 1 << 16);
        ring->map_current(*device->immediate_context());
        // Sections are mapped while the ring itself is mapped, between map_current and
        // unmap_and_advance. Each size is below 256 bytes, so one window of 16 constants is enough
        // for any of the three.
        for (const std::uint32_t size : {128u, 176u, 160u}) {
            sections.push_back(std::make_unique<constant_stream_section>(*device, *ring, size));
            sections.back()->map(*device->immediate_context());
        }
        ring->unmap_and_advance();
        texture_desc desc;
        desc.width = desc.height = 4;
        desc.mip_levels = desc.array_size = desc.sample_count = 1;
        desc.format = 28;
        desc.bind_flags = bind_flags::shader_resource;
        picture = device->create_texture(desc, nullptr);
        view = device->create_shader_resource_view(picture, nullptr);
        // The description is reused for a two-slice depth texture. Its view needs a description of
        // its own, unlike the plain picture's, because it reads the texture in a different format
        // and as an array.
        desc.format = 53;
        desc.array_size = 2;
        desc.bind_flags = bind_flags::shader_resource | bind_flags::depth_stencil;
        shadows = device->create_texture(desc, nullptr);
        shader_resource_view_desc array;
        array.format = 56;
        array.dimension = view_dimension::texture_2d_array;
        array.mip_levels = view_all;
        array.array_size = view_all;
        shadow_view = device->create_shader_resource_view(shadows, &array);
        linear = device->resource_factory()->default_sampler();
        sampler_desc compare;
        compare.filter = 0x94;
        compare.comparison = comparison_function::less;
        comparison = device->resource_factory()->get_sampler(compare);
        // Two entries, 0 and 1, so the two passes of the register test can each write their own.
        table = device->create_parameter_binding_table(2, 0, render->native());
    }
    // Releases dependants before what they rest on: the table first, views before their textures,
    // sections before the ring, and the device last in the base class.
    void TearDown() override {
        device->destroy_parameter_binding_table(table);
        comparison.reset();
        linear.reset();
        device->destroy_view(shadow_view);
        device->destroy_view(view);
        device->destroy_texture(shadows);
        device->destroy_texture(picture);
        sections.clear();
        ring.reset();
        render.reset();
        dx_device_test::TearDown();
    }

    // A null ps gives a program with a vertex stage only. The entry point name is also passed as
    // the next argument of the create call.
    std::unique_ptr<shading_program> program(std::string_view text, const char* vs, const char* ps) {
        return std::make_unique<shading_program>(
            *device, std::make_shared<vertex_shader>(*device, device->create_vertex_shader(std::string(text), vs, vs, {})),
            ps == nullptr ? nullptr
                          : std::make_shared<pixel_shader>(*device, device->create_pixel_shader(std::string(text), ps, ps, {})),
            *empty, input_layout_desc{}, true, true, false);
    }
    // The renderer's arrangement: per-draw geometry in one collection, the pass's light,
    // camera and textures in another; the comparison sampler alone in the samplers list.
    void bind_render(bool kinds, int entry = 0) {
        // The texture at t0 brings the linear sampler along as its pair, and that pair is the only
        // source for s0.
        shader_input_source_collection_builder per_draw;
        per_draw.add_constant_buffer(0, sections[0].get());
        per_draw.add_texture(0, view, linear.get());
        if (kinds) per_draw.add_constant_buffer_kind(0, make_binding_kind(1, 0));
        shader_input_source_collection_builder pass;
        pass.add_constant_buffer(1, sections[1].get());
        pass.add_constant_buffer(2, sections[2].get());
        // This pairs the linear sampler with t1, yet s1 is expected to hold the comparison
        // sampler, so an entry in the samplers list takes precedence over a pair.
        pass.add_texture(1, shadow_view, linear.get());
        pass.add_texture(2, view, linear.get());
        pass.add_sampler(1, comparison.get());
        if (kinds) pass.add_texture_kind(1, make_binding_kind(0, 2));
        // Both collections are destroyed when this function returns, while the tests read the
        // records afterwards. The records therefore must not point into a collection, only to the
        // native objects behind it.
        const auto a = per_draw.build();
        const auto b = pass.build();
        const shader_input_source_collection* list[] = {a.get(), b.get()};
        device->bind_parameters(table, list, render->native(), entry);
    }

    constant_buffer_ring_size ring_size{2};
    std::unique_ptr<shader_input_source_collection> empty;
    std::unique_ptr<shading_program> render;
    std::unique_ptr<constant_buffer_ring> ring;
    std::vector<std::unique_ptr<constant_stream_section>> sections;
    native_texture picture{};
    native_texture shadows{};
    native_shader_resource_view view{};
    native_shader_resource_view shadow_view{};
    std::shared_ptr<sampler> linear;
    std::shared_ptr<sampler> comparison;
    native_parameter_binding_table table{};
};

TEST_F(dx_binding, inputs_are_found_by_register_whatever_the_kind_words) {
    for (const bool kinds : {false, true}) {
        // The second pass writes entry 1 instead of 0, so it cannot succeed on values left by the
        // first.
        bind_render(kinds, kinds ? 1 : 0);
        dx_binding_table& records = *table_of(table);
        const dx_stage_record& vertex = records.vertex(kinds ? 1 : 0);
        const dx_stage_record& pixel = records.pixel(kinds ? 1 : 0);
        EXPECT_EQ(vertex.buffer_count, 3u);
        // The collections do offer textures, but the vertex stage uses none, so its record stays
        // without views.
        EXPECT_EQ(vertex.view_count, 0u);
        for (std::size_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(vertex.buffers[slot], buffer_of(sections[slot]->native())) << slot;
            // Records count in constants, not bytes: a section at byte offset 256 would have 16
            // here.
            EXPECT_EQ(vertex.first_constants[slot], sections[slot]->offset() / 16) << slot;
            EXPECT_EQ(vertex.constant_counts[slot], 16u) << slot;
        }
        // These counts are asserted, not just expected, so the slots below are read only once they
        // are known to be filled.
        ASSERT_EQ(pixel.view_count, 3u);
        EXPECT_EQ(pixel.views[1], shader_resource_of(shadow_view));
        EXPECT_EQ(pixel.views[2], shader_resource_of(view));
        ASSERT_EQ(pixel.sampler_count, 2u);
        // s0 is t0's paired sampler; s1 the comparison sampler bound alone.
        EXPECT_EQ(pixel.samplers[0], sampler_of(linear->native()));
        EXPECT_EQ(pixel.samplers[1], sampler_of(comparison->native()));
    }
}

TEST_F(dx_binding, missing_inputs_and_what_the_records_cannot_carry_are_refused) {
    // Returns an empty text when the call does not throw, in which case the searches below find
    // nothing and the test fails. Exceptions of other types pass through.
    const auto message_of = [](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const dx_error& error) {
            return error.what();
        }
        return "";
    };
    const shader_input_source_collection* none[] = {empty.get()};
    EXPECT_NE(message_of([&] { device->bind_parameters(table, none, render->native(), 0); })
                  .find("No constant buffer for \"GeometryConstants\" at register b0"),
              std::string::npos);
    shader_input_source_collection_builder misplaced;
    // 128 is a whole number of constants but not a multiple of 256 bytes, so the refusal concerns
    // the window's start. That message is expected although nothing is offered for b1.
    const placed_constants odd(sections[0]->native(), 128, 128);
    misplaced.add_constant_buffer(0, &odd);
    const auto collection = misplaced.build();
    const shader_input_source_collection* list[] = {collection.get()};
    const auto depth = program(rendering::depth_shaders::hlsl, "DepthVS", nullptr);
    EXPECT_NE(message_of([&] { device->bind_parameters(table, list, depth->native(), 0); })
                  .find("not a multiple of 256"),
              std::string::npos);
    // Entry 5 lies outside the two-entry table and must be refused before it can be written.
    EXPECT_THROW(device->bind_parameters(table, list, render->native(), 5), dx_error);

    const char* sampling_vs = "Texture2D T : register(t0); SamplerState S : register(s0);\n"
                              "float4 VS(uint id : SV_VertexID) : SV_Position { return T.SampleLevel(S, float2(id, 0), 0); }";
    // Register t3 is one past the highest texture register that the render program binds, and the
    // error has to name it.
    const char* high_ps = "Texture2D T : register(t3); SamplerState S : register(s0);\n"
                          "float4 PS() : SV_Target { return T.SampleLevel(S, float2(0, 0), 0); }";
    const auto vs_views = program(sampling_vs, "VS", nullptr);
    EXPECT_THROW(device->bind_parameters(table, none, vs_views->native(), 0), dx_error);
    // Built by hand because its two stages come from different sources, whereas program() compiles
    // both from one text.
    const auto high = std::make_unique<shading_program>(
        *device,
        std::make_shared<vertex_shader>(
            *device, device->create_vertex_shader(std::string(fullscreen_rectangle_texcoord::hlsl), "VS", "", {})),
        std::make_shared<pixel_shader>(*device, device->create_pixel_shader(high_ps, "PS", "", {})), *empty,
        input_layout_desc{}, true, false, false);
    EXPECT_NE(message_of([&] { device->bind_parameters(table, none, high->native(), 0); }).find("register 3"),
              std::string::npos);
}

TEST_F(dx_binding, a_program_without_a_pixel_stage_binds_its_vertex_stage_only) {
    const auto depth = program(rendering::depth_shaders::hlsl, "DepthVS", nullptr);
    shader_input_source_collection_builder inputs;
    inputs.add_constant_buffer(0, sections[0].get());
    // The third section goes to b1, so the slot follows the register given here and not the
    // section's place in the list.
    inputs.add_constant_buffer(1, sections[2].get());
    const auto collection = inputs.build();
    const shader_input_source_collection* list[] = {collection.get()};
    device->bind_parameters(table, list, depth->native(), 0);
    EXPECT_EQ(table_of(table)->vertex(0).buffer_count, 2u);
    EXPECT_EQ(table_of(table)->pixel(0).buffer_count, 0u);
    // Compares addresses, so the device must hand out the program's own reflection data and not a
    // copy. The pointer is good only while the program lives.
    EXPECT_EQ(device->vertex_input_info(depth->native()),
              &program_of(depth->native())->stages[vertex_stage_slot].reflection->inputs);
}

} // namespace
} // namespace vyre::graphics::dx
