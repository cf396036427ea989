/*
 * Pins down the lifetime rules of shading programs: which shaders a program keeps alive, and in
 * what order native objects are created and destroyed. Shaders are made on a recording device and
 * given to a program directly or through a shader_pair. The device writes its native calls to a
 * log as text, and the tests compare names, order and arguments there. Two smaller groups check
 * the bytecode holder and the exact form of the built-in shader texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/shader_bytecode.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/shader_pair.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/typed_shader.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics {
namespace {

using testing::recording_device;
using testing::text;

// Fails only at program creation and inherits the rest, so shaders can still be made on it and
// their release stays visible in its log.
class failing_program_device final : public recording_device {
public:
    native_shading_program create_shading_program(native_vertex_shader, native_pixel_shader,
                                                  const shader_input_source_collection&,
                                                  const input_layout_desc&, bool, bool,
                                                  bool) override {
        throw graphics_error("no program");
    }
};

class shading_programs : public ::testing::Test {
protected:
    // The device is passed in so that a test can put the shader on the device whose log it reads.
    std::shared_ptr<vertex_shader> vertex(recording_device& on) {
        return make_vertex_shader(on, "text", "VS", "", compilation_warning_mode::log_warnings);
    }
    std::shared_ptr<pixel_shader> pixel(recording_device& on) {
        return make_pixel_shader(on, "text", "PS", "",
                                 compilation_warning_mode::warnings_as_errors);
    }

    recording_device device;
    std::unique_ptr<shader_input_source_collection> inputs =
        shader_input_source_collection_builder().build();
    input_layout_desc layout;
};

TEST_F(shading_programs, pair_the_shaders_and_release_the_program_before_them) {
    auto vs = vertex(device);
    auto ps = pixel(device);
    EXPECT_EQ(device.log.named("create_pixel_shader")[0].arguments,
              "PS  1 -> " + text(ps->native()));
    // The handles are kept as text because vs and ps are reset below, while the destruction
    // entries are compared after both shaders are gone.
    const std::string vs_text = text(vs->native());
    const std::string ps_text = text(ps->native());
    native_shading_program native;
    {
        // The initialiser gives the member order: device, pixel shader, vertex shader. Members are
        // destroyed in reverse, which fixes the order of the two destroy_shader entries.
        const shader_pair pair{&device, ps, vs};
        // The pair holds its own references, so from here on the local pointers keep nothing
        // alive.
        vs.reset();
        ps.reset();
        const auto program = pair.make_program(*inputs, layout, true, false, true);
        native = program->native();
        EXPECT_EQ(device.log.named("create_shading_program")[0].arguments,
                  vs_text + " " + ps_text + " 1 0 1 -> " + text(native));
        EXPECT_EQ(program->vertex(), pair.vertex);
        // Dropping the creation entries leaves the log with only what the end of this scope adds.
        // The program was declared after the pair and goes first, while the pair still holds both
        // shaders.
        device.log.clear();
    }
    EXPECT_EQ(device.log.names(), (std::vector<std::string>{"destroy_shading_program",
                                                            "destroy_shader", "destroy_shader"}));
    EXPECT_EQ(device.log.calls()[0].arguments, text(native));
    const auto destroyed = device.log.named("destroy_shader");
    EXPECT_EQ(destroyed[0].arguments, vs_text + " 0");  // the pair lets its vertex shader go first
    EXPECT_EQ(destroyed[1].arguments, ps_text + " 1");
}

TEST_F(shading_programs, a_program_without_pixel_shader_passes_a_null_handle) {
    const auto vs = vertex(device);
    const shading_program program(device, vs, nullptr, *inputs, layout, false, false, false);
    EXPECT_EQ(program.pixel(), nullptr);
    // The first 0 is the missing pixel shader's handle; the other three are the false flags.
    EXPECT_EQ(device.log.named("create_shading_program")[0].arguments,
              text(vs->native()) + " 0 0 0 0 -> " + text(program.native()));
}

TEST_F(shading_programs, a_failed_creation_holds_nothing) {
    failing_program_device failing;
    auto vs = vertex(failing);
    // A weak pointer watches the shader without keeping it alive, so it expires once the last
    // owner is gone.
    const std::weak_ptr<vertex_shader> watched = vs;
    // Moving vs in hands over the last reference. When the constructor throws, that reference must
    // be released too, which gives the single destroy_shader entry below. No native program came
    // into being, so none may be destroyed.
    EXPECT_THROW(shading_program(failing, std::move(vs), nullptr, *inputs, layout, true, true,
                                 true),
                 graphics_error);
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(failing.log.named("destroy_shading_program").empty());
    EXPECT_EQ(failing.log.named("destroy_shader").size(), 1u);
}

TEST_F(shading_programs, need_a_vertex_shader) {
    // The check for a vertex shader has to come before the native call, so the log holds no
    // creation entry.
    EXPECT_THROW(shading_program(device, nullptr, pixel(device), *inputs, layout, true, true, true),
                 graphics_error);
    EXPECT_TRUE(device.log.named("create_shading_program").empty());
}

TEST(shader_bytecode, copies_the_blob_and_keeps_the_name) {
    const unsigned char blob[] = {0x44, 0x58, 0x42, 0x43};
    const shader_bytecode code(blob, sizeof blob, "render_vs");
    EXPECT_EQ(code.bytes(), (std::vector<unsigned char>{0x44, 0x58, 0x42, 0x43}));
    EXPECT_EQ(code.name(), "render_vs");
    // Null is accepted when the size is 0 and gives an empty blob; null with a size of 4 throws,
    // as there is nothing to copy.
    const shader_bytecode empty(nullptr, 0, "empty");
    EXPECT_TRUE(empty.bytes().empty());
    EXPECT_EQ(empty.name(), "empty");
    EXPECT_THROW(shader_bytecode(nullptr, 4, "bad"), graphics_error);
}

TEST(fullscreen_rectangle_texcoord_texts, are_byte_exact) {
    namespace texts = fullscreen_rectangle_texcoord;
    // The sizes are exact, so an edit to one of the texts, even to its white space, needs a new
    // number here.
    EXPECT_EQ(texts::hlsl.size(), 322u);
    EXPECT_EQ(texts::glsl.size(), 288u);
    EXPECT_EQ(texts::vulkan_glsl.size(), 275u);
    // Each text must end in a line feed and contain no carriage return or tab, which catches an
    // editor or checkout that converts line endings.
    for (const std::string_view text : {texts::hlsl, texts::glsl, texts::vulkan_glsl}) {
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string_view::npos);
        EXPECT_EQ(text.find('\t'), std::string_view::npos);
    }
    EXPECT_NE(texts::hlsl.find("\n\n"), std::string_view::npos);
    EXPECT_EQ(texts::name, "fullscreen_rectangle_texcoord");
}

} // namespace
} // namespace vyre::graphics
