/*
 * Drives the shader compiler from HLSL text to bytecode and on to the reflection record, checking
 * results, errors, log order and progress along the way. The fixture supplies a symbol table
 * through the registry, a default feature level and a log capture, and each test builds its own
 * compiler from them. Failures and warnings that real texts would not give on demand are armed
 * through the platform's test hooks just before the call they should hit. The last tests go around
 * the compiler and hand a fake native reflection straight to the record builder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/core/progress_report.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_feature_level.h"
#include "engine/graphics/dx/dx_shader_compiler.h"
#include "engine/graphics/dx/dx_shader_reflection.h"
#include "engine/graphics/dx/hlsl_compilation.h"
#include "engine/graphics/reflection_file.h"
#include "engine/graphics/rendering/built_in_programs.h"
#include "platform/d3dcompiler/test_api.h"
#include "platform/faults.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace vyre::graphics::dx {
namespace {

using namespace std::string_literals;

// Any shader model, for the profiles no feature level has.
class model_level final : public feature_level {
public:
    // The minor version may be negative: with major 4 it selects the level 9 profiles, as in the
    // table of the first test.
    model_level(int major, int minor) : m_major(major), m_minor(minor) {}
    std::uint32_t native_level() override { return 0; }
    bool reserved_capability() override { return false; }
    std::string name() override { return "model"; }
    int shader_model_major() override { return m_major; }
    int shader_model_minor() override { return m_minor; }
    bool supports_constant_buffer_offsets() override { return true; }
    bool supports_command_lists() override { return true; }
    void set_back_buffer_format(std::uint32_t) override {}
    std::uint32_t back_buffer_format() override { return 28; }

private:
    int m_major;
    int m_minor;
};

// Adds up the steps the compiler reports, so that a test can check the total; redraws and messages
// are dropped.
class counting_progress final : public progress_report {
public:
    void request_redraw() override {}
    void force_redraw() override {}
    void step(int count) override { steps += count; }
    void message(const std::string&) override {}
    int steps = 0;
};

class dx_shader_compiler_test : public ::testing::Test {
protected:
    void SetUp() override { registry.set(&symbols); }
    // A fault that was armed but never reached would otherwise strike in a later test.
    void TearDown() override { win32::faults::clear(); }

    // The level goes in by reference, so callers keep it in a named object declared before the
    // compiler.
    dx_shader_compiler compiler_for(feature_level& level) {
        return dx_shader_compiler(registry, level, logging::global_logger());
    }

    globals registry;
    symbol_table symbols;
    dx_feature_level level{0xb000, {}};
    graphics::testing::log_capture log;
};

TEST_F(dx_shader_compiler_test, the_profile_and_preamble_follow_the_shader_model) {
    // The preamble number is major * 10 + minor, also for a negative minor: 4 and -1 give 39, 4
    // and -3 give 37. The profile maps those minors to level_9_3 and level_9_1 instead. For 4 and
    // 7 no profile matches and the stage prefix is left alone, while the preamble still comes out
    // as 47.
    const struct {
        shader_type type;
        int major;
        int minor;
        const char* profile;
        const char* preamble;
    } cases[] = {
        {shader_type::vertex, 5, 0, "vs_5_0", "#define VYRE_SHADER_PROFILE 50\n"},
        {shader_type::pixel, 4, 1, "ps_4_1", "#define VYRE_SHADER_PROFILE 41\n"},
        {shader_type::pixel, 4, -1, "ps_4_0_level_9_3", "#define VYRE_SHADER_PROFILE 39\n"},
        {shader_type::pixel, 4, -3, "ps_4_0_level_9_1", "#define VYRE_SHADER_PROFILE 37\n"},
        {shader_type::vertex, 4, 7, "vs", "#define VYRE_SHADER_PROFILE 47\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shader_profile(c.type, c.major, c.minor), c.profile);
        EXPECT_EQ(profile_preamble(c.major, c.minor), c.preamble);
    }
    // A bare "vs" is no target: the compiler refuses it with a text.
    model_level odd(4, 7);
    dx_shader_compiler compiler = compiler_for(odd);
    EXPECT_THROW(compiler.compile_shader(std::string(fullscreen_rectangle_texcoord::hlsl), "VS",
                                         shader_type::vertex, "odd", {}),
                 compilation_error);
    // The 9.3 profile compiles and the preamble reaches the text.
    dx_feature_level level_9_3(0x9300, {});
    dx_shader_compiler old = compiler_for(level_9_3);
    // The macro is defined nowhere in this text, so without the preamble it would be an undeclared
    // name and the compile would throw.
    const std::string text = "float4 PS() : SV_Target { return VYRE_SHADER_PROFILE; }";
    EXPECT_NO_THROW(old.compile_shader(text, "PS", shader_type::pixel, "profile", {}));
}

TEST_F(dx_shader_compiler_test, a_failure_logs_the_source_the_text_and_the_failure_line_in_order) {
    dx_shader_compiler compiler = compiler_for(level);
    // The undeclared name foo makes the compile fail with a message that can be searched for.
    const std::string text = "float4 PS() : SV_Target { return foo; }";
    try {
        compiler.compile_shader(text, "PS", shader_type::pixel, "render", {});
        // Reached when nothing was thrown; the catch below takes just the expected type, and any
        // other exception fails the test by itself.
        ADD_FAILURE() << "compiled";
    } catch (const compilation_error& error) {
        EXPECT_EQ(error.result(), win32::E_FAIL);
        const std::string what = error.what();
        // The number is E_FAIL, 0x80004005, printed as a signed 32-bit decimal. The word before
        // "failed" is the name passed to compile_shader.
        EXPECT_NE(what.find("D3DX11CompileFromMemory() render failed [-2147467259]:\n"), std::string::npos) << what;
        EXPECT_NE(what.find("'foo' : unknown variable"), std::string::npos) << what;
    }
    const std::vector<std::string> messages = log.messages();
    // An assertion, because the lines below index the first three entries.
    ASSERT_GE(messages.size(), 3u);
    // The log shows the text as the compiler received it, preamble first, so line numbers in its
    // errors are one higher than in the caller's text.
    EXPECT_EQ(messages[0], "#define VYRE_SHADER_PROFILE 50\n" + text);
    EXPECT_NE(messages[1].find("unknown variable"), std::string::npos);
    EXPECT_EQ(messages[2], "Shader compilation failed with D3DX11CompileFromMemory() render");
}

TEST_F(dx_shader_compiler_test, warnings_are_logged_or_fail_by_the_warning_mode) {
    dx_shader_compiler compiler = compiler_for(level);
    counting_progress progress;
    compiler.attach_progress(&progress);
    const std::string text = "float4 PS() : SV_Target { return 1; }";
    // The hook applies to the next compile alone, so it is armed again before the strict run.
    win32::d3dcompiler_test::warn_next_compile("warning X3206: implicit truncation");
    EXPECT_NO_THROW(compiler.compile_shader(text, "PS", shader_type::pixel, "warned", compilation_warning_mode::log_warnings));
    const auto warned = log.messages();
    // In this mode the source comes first, then a heading, then the warning text, and the call
    // still succeeds.
    ASSERT_EQ(warned.size(), 3u);
    EXPECT_EQ(warned[1], "Shader compilation warnings with D3DX11CompileFromMemory()warned");
    EXPECT_NE(warned[2].find("X3206"), std::string::npos);
    // Emptying the capture makes the indices below count from the strict compile.
    log.clear();
    win32::d3dcompiler_test::warn_next_compile("warning X3206: implicit truncation");
    EXPECT_THROW(compiler.compile_shader(text, "PS", shader_type::pixel, "strict",
                                         compilation_warning_mode::warnings_as_errors),
                 compilation_error);
    // Here the warning text follows the source directly, with no heading between them, as it does
    // for a failed compile. Using at() turns a missing entry into an exception rather than a read
    // past the end.
    EXPECT_NE(log.messages().at(1).find("X3206"), std::string::npos);
    // Two compiles have run by now, one accepted and one refused. The steps over both add up to
    // 100, and the refused one leaves the count of compiled shaders at 1.
    EXPECT_EQ(progress.steps, 100);
    EXPECT_EQ(compiler.compiled_count(), 1);
    // A missing entry point is a failure, not the front end's warning.
    EXPECT_THROW(compiler.compile_shader(text, "Main", shader_type::pixel, "missing", {}), compilation_error);
}

TEST_F(dx_shader_compiler_test, a_disabled_compiler_refuses_both_operations) {
    dx_shader_compiler compiler = compiler_for(level);
    // Compiled while the compiler is still enabled, so that reflect_shader gets valid bytecode and
    // being disabled is the one reason left for it to throw.
    const shader_bytecode bytecode = compiler.compile_shader(
        std::string(fullscreen_rectangle_texcoord::hlsl), "VS", shader_type::vertex, "fullscreen", {});
    compiler.set_enabled(false);
    // Both operations are wrapped as closures so that the same check runs on each; they capture
    // the compiler and the bytecode by reference, which is fine as they run at once.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { compiler.compile_shader("void PS() {}", "PS", shader_type::pixel, "off", {}); },
             [&] { compiler.reflect_shader(bytecode); }}) {
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const dx_error& error) {
            // The message has to contain this identifier, so changing the name in the compiler's
            // check means changing it here too.
            EXPECT_NE(std::string(error.what()).find("m_is_enabled"), std::string::npos) << error.what();
        }
    }
}

// What one constant buffer should look like. A variable is given as name, byte offset and byte
// size, which the record keeps in its bind_point and bind_count.
struct expected_buffer {
    std::string name;
    std::uint32_t bind_point;
    std::uint32_t size;
    std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> variables;
};

// What a whole shader should reflect to. Inputs are written as semantic name plus index, such as
// TEXCOORD0; views and samplers as name and register.
struct expected_reflection {
    std::vector<std::string> inputs;
    std::vector<expected_buffer> buffers;
    std::vector<std::pair<std::string, std::uint32_t>> views;
    std::vector<std::pair<std::string, std::uint32_t>> samplers;
};

// Compares a record with the expected one, in order as well as content: the same bindings listed
// in another order fail. The last argument names the program in the failure output, since one test
// loops over several.
void expect_reflection(const shader_reflection& record, const expected_reflection& expected,
                       const char* what) {
    std::vector<std::string> inputs;
    for (const auto& element : record.inputs.elements) {
        inputs.push_back(element.semantic_name + std::to_string(element.semantic_index));
    }
    EXPECT_EQ(inputs, expected.inputs) << what;
    // A count mismatch leaves this helper before the loop can index past the end. The calling test
    // goes on with its next program.
    ASSERT_EQ(record.constant_buffers.size(), expected.buffers.size()) << what;
    for (std::size_t i = 0; i < expected.buffers.size(); ++i) {
        // The bindings and the buffer layouts are two lists matched by index: the first gives name
        // and register, the second size and variables.
        const auto& buffer = *record.constant_buffer_reflections[i];
        EXPECT_EQ(record.constant_buffers[i].name, expected.buffers[i].name) << what;
        EXPECT_EQ(record.constant_buffers[i].bind_point, expected.buffers[i].bind_point) << what;
        EXPECT_EQ(buffer.size, expected.buffers[i].size) << what << " " << buffer.name;
        std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> variables;
        for (const auto& v : buffer.variables) variables.emplace_back(v.name, v.bind_point, v.bind_count);
        EXPECT_EQ(variables, expected.buffers[i].variables) << what << " " << buffer.name;
    }
    std::vector<std::pair<std::string, std::uint32_t>> views;
    for (const auto& b : record.shader_resources) views.emplace_back(b.name, b.bind_point);
    EXPECT_EQ(views, expected.views) << what;
    std::vector<std::pair<std::string, std::uint32_t>> samplers;
    for (const auto& b : record.samplers) samplers.emplace_back(b.name, b.bind_point);
    EXPECT_EQ(samplers, expected.samplers) << what;
}

// The renderer's texts reflect with the layouts its CPU side writes: GeometryConstants 112
// bytes (of a 128-byte image), one 176-byte light, the 160-byte camera block, the 64-byte
// depth block.
TEST_F(dx_shader_compiler_test, the_program_texts_reflect_with_the_layouts_the_cpu_writes) {
    // The 3 x 3 matrix takes three 16-byte registers, the last filled to 12 bytes: 16 + 16 + 12 =
    // 44. The block then ends at 64 + 44 = 108 and is rounded up to 112.
    const expected_buffer geometry{"GeometryConstants", 0, 112,
                                   {{"LocalToWorldMatrix", 0, 64}, {"NormalLocalToWorldMatrix", 64, 44}}};
    const expected_buffer light{"LightConstants", 1, 176, {{"lightProperties", 0, 176}}};
    // FogColor ends at 140, and the 4 bytes left in its register take FogBeginDistance.
    // FogEndDistance opens the next register and ends at 148, which rounds up to 160.
    const expected_buffer camera{"CameraConstants", 2, 160,
                                 {{"WorldToViewClipMatrix", 0, 64}, {"WorldToViewMatrix", 64, 64},
                                  {"FogColor", 128, 12}, {"FogBeginDistance", 140, 4}, {"FogEndDistance", 144, 4}}};
    // The innermost braces give inputs, buffers, views and samplers in that order. The depth pixel
    // stage has nothing to bind, so its entry is empty.
    const struct {
        const char* what;
        std::string_view text;
        const char* entry;
        shader_type type;
        expected_reflection expected;
    } programs[] = {
        {"render VS", rendering::render_shaders::hlsl, "RenderVS", shader_type::vertex,
         {{"SV_POSITION0", "NORMAL0", "TEXCOORD0"}, {geometry, light, camera}, {}, {}}},
        {"render PS", rendering::render_shaders::hlsl, "RenderPS", shader_type::pixel,
         {{"SV_POSITION0", "WORLDPOS0", "LIGHTDEPTH0", "NORMAL0", "TEXCOORD0"},
          {geometry, light, camera},
          {{"Texture", 0}, {"ShadowDepthTextures", 1}, {"Texture2", 2}},
          {{"BilinearSampler", 0}, {"BilinearComparisonSampler", 1}}}},
        {"depth VS", rendering::depth_shaders::hlsl, "DepthVS", shader_type::vertex,
         {{"SV_POSITION0", "NORMAL0", "TEXCOORD0"},
          {{"GeometryConstants", 0, 64, {{"LocalToWorldMatrix", 0, 64}}},
           {"DepthConstants", 1, 64, {{"WorldToLightViewClipMatrix", 0, 64}}}},
          {},
          {}}},
        {"depth PS", rendering::depth_shaders::hlsl_pixel, "DepthPS", shader_type::pixel, {}},
        {"full-screen VS", fullscreen_rectangle_texcoord::hlsl, "VS", shader_type::vertex,
         {{"SV_VERTEXID0"}, {}, {}, {}}},
        {"texture_scaler PS", rendering::texture_scaler_shaders::hlsl, "PS", shader_type::pixel,
         {{"SV_POSITION0", "TEXCOORD0"}, {}, {{"InputTexture", 0}}, {{"InputSampler", 0}}}},
    };
    dx_shader_compiler compiler = compiler_for(level);
    for (const auto& p : programs) {
        const shader_bytecode bytecode =
            compiler.compile_shader(std::string(p.text), p.entry, p.type, p.what, {});
        expect_reflection(*compiler.reflect_shader(bytecode), p.expected, p.what);
    }
}

// Runs with a scratch folder as the current directory, since the reflection files are written
// relative to it and would otherwise land wherever the tests were started.
class reflection_file_use : public dx_shader_compiler_test {
protected:
    reflection_file_use() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.path());
    }
    // The current directory belongs to the whole process, so it must be put back. This body runs
    // before the members are destroyed, so folder is no longer the current directory when its turn
    // comes.
    ~reflection_file_use() override { std::filesystem::current_path(m_previous); }

    vyre::testing::scratch_dir folder;

private:
    std::filesystem::path m_previous;
};

TEST_F(reflection_file_use, a_named_shader_is_reflected_once_and_then_read_from_its_file) {
    dx_shader_compiler compiler = compiler_for(level);
    const shader_bytecode compiled = compiler.compile_shader(std::string(rendering::texture_scaler_shaders::hlsl), "PS",
                                                             shader_type::pixel, "scaler", {});
    // The same bytes wrapped again with a name; the name becomes the stem of the reflection file.
    const shader_bytecode named(compiled.bytes().data(), compiled.bytes().size(), "scaler_ps");
    // The counter runs on across tests, so the checks look at the difference from this value.
    const unsigned before = win32::d3dcompiler_test::reflect_calls();
    const auto first = compiler.reflect_shader(named);
    EXPECT_EQ(win32::d3dcompiler_test::reflect_calls() - before, 1u);
    ASSERT_TRUE(std::filesystem::exists(folder / "scaler_ps.reflection"));
    const auto second = compiler.reflect_shader(named);
    // Still 1 after two reflections: the second found the file and did not call D3DReflect.
    EXPECT_EQ(win32::d3dcompiler_test::reflect_calls() - before, 1u) << "read from the file";
    ASSERT_EQ(second->shader_resources.size(), 1u);
    // The first record came from the native reflection and the second from the file, so equal
    // values show that names and registers survive being written and read.
    EXPECT_EQ(second->shader_resources[0].name, first->shader_resources[0].name);
    EXPECT_EQ(second->samplers[0].bind_point, first->samplers[0].bind_point);
}

TEST_F(dx_shader_compiler_test, a_failing_reflection_names_the_call) {
    dx_shader_compiler compiler = compiler_for(level);
    const shader_bytecode bytecode = compiler.compile_shader(
        std::string(fullscreen_rectangle_texcoord::hlsl), "VS", shader_type::vertex, "fullscreen", {});
    // Armed after the compile, so that the fault meets the reflection below.
    win32::faults::fail_next("D3DReflect", static_cast<win32::DWORD>(win32::E_FAIL));
    try {
        compiler.reflect_shader(bytecode);
        ADD_FAILURE() << "reflected";
    } catch (const function_error& error) {
        // The message quotes the failed call with its arguments as they are spelled in the source,
        // so even renaming a local variable there changes this text.
        EXPECT_NE(std::string(error.what()).find("D3DReflect(bytecode.pointer(), bytecode.size(), "
                                                 "IID_ID3D11ShaderReflection, "
                                                 "reinterpret_cast<void**>(native.receive()))"),
                  std::string::npos)
            << error.what();
    }
}

// One binding of the given input type and nothing else.
class one_binding_reflection final : public win32::com_object<win32::ID3D11ShaderReflection> {
public:
    explicit one_binding_reflection(win32::D3D_SHADER_INPUT_TYPE type) : m_type(type) {}
    win32::HRESULT GetDesc(win32::D3D11_SHADER_DESC* desc) override {
        *desc = {};
        // All other counts stay zero, so the shader claims no constant buffers and no parameters.
        // That is why the methods for those can return null or an error without upsetting the
        // builder.
        desc->BoundResources = 1;
        return win32::S_OK;
    }
    win32::ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(win32::UINT) override { return nullptr; }
    win32::ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByName(win32::LPCSTR) override { return nullptr; }
    // The index is ignored; with one bound resource there is just one to ask for. It sits at
    // register 0 with a count of 1.
    win32::HRESULT GetResourceBindingDesc(win32::UINT, win32::D3D11_SHADER_INPUT_BIND_DESC* desc) override {
        *desc = {"Odd", m_type, 0, 1, 0, 0, 0, 0};
        return win32::S_OK;
    }
    win32::HRESULT GetResourceBindingDescByName(win32::LPCSTR, win32::D3D11_SHADER_INPUT_BIND_DESC*) override {
        return win32::E_INVALIDARG;
    }
    win32::HRESULT GetInputParameterDesc(win32::UINT, win32::D3D11_SIGNATURE_PARAMETER_DESC*) override {
        return win32::E_INVALIDARG;
    }
    win32::HRESULT GetOutputParameterDesc(win32::UINT, win32::D3D11_SIGNATURE_PARAMETER_DESC*) override {
        return win32::E_INVALIDARG;
    }

private:
    win32::D3D_SHADER_INPUT_TYPE m_type;
};

TEST_F(dx_shader_compiler_test, binding_types_past_11_are_refused) {
    // 12 is the first value past the accepted range. The fake goes straight to
    // build_shader_reflection, so no HLSL text has to produce such a binding.
    const auto odd = win32::com_ptr<win32::ID3D11ShaderReflection>::adopt(new one_binding_reflection(12));
    try {
        build_shader_reflection(*odd, symbols);
        ADD_FAILURE() << "built";
    } catch (const dx_error& error) {
        EXPECT_NE(std::string(error.what()).find(
                      "vyre::graphics::dx::dx_shader_reflection: Unsupported shader input_bind type."),
                  std::string::npos);
    }
    // Type 4 lies within the range and has to end up among the unordered access views, which shows
    // that the fake itself is not what gets refused above.
    const auto unordered = win32::com_ptr<win32::ID3D11ShaderReflection>::adopt(new one_binding_reflection(4));
    EXPECT_EQ(build_shader_reflection(*unordered, symbols)->unordered_access_views.size(), 1u);
}

} // namespace
} // namespace vyre::graphics::dx
