/*
 * Exercises D3DCompile2 through a small wrapper that gathers the result code, the bytecode and the
 * message text in one value. Successful bytecode can be parsed as a shader container to confirm
 * the stage, target and entry point it records. The remaining tests cover rejected targets, source
 * errors, exact source length, macros and warnings. Test hooks count compilations and inject a
 * warning or a failure into the next one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/d3dcompiler/shader_container.h"
#include "platform/d3dcompiler/test_api.h"
#include "platform/faults.h"

namespace win32 {
namespace {

constexpr const char* pixel_text = R"text(
Texture2D Picture : register(t0);
SamplerState Linear : register(s0);
float4 PS(float4 position : SV_Position, float2 uv : TexCoord) : SV_Target0
{
    return Picture.Sample(Linear, uv);
}
)text";

// The result starts as E_FAIL so that an unfilled value does not read as success. Either blob may
// be empty: code after a failure, errors after a clean compilation.
struct compiled {
    HRESULT result = E_FAIL;
    com_ptr<ID3DBlob> code;
    com_ptr<ID3DBlob> errors;

    std::string messages() const {
        return errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    }
};

// Passes the length of the view explicitly, so text need not end in a null. No include handler is
// supplied, which means an #include in the source cannot be resolved.
compiled compile(std::string_view text, const char* entry, const char* target, UINT flags = 0,
                 const D3D_SHADER_MACRO* defines = nullptr) {
    compiled out;
    out.result = D3DCompile2(text.data(), text.size(), "no filename", defines, nullptr, entry,
                             target, flags, 0, 0, nullptr, 0, out.code.receive(),
                             out.errors.receive());
    return out;
}

// Requires a compilation that produced code, because the blob is used directly.
shader_container container_of(const compiled& shader) {
    shader_container container;
    EXPECT_EQ(read_shader_container(shader.code->GetBufferPointer(),
                                    shader.code->GetBufferSize(), container),
              S_OK);
    return container;
}

TEST(d3d_compile, a_clean_compilation_gives_code_and_no_message_blob) {
    // The counter is a running total, so the test compares the difference rather than the absolute
    // value.
    const unsigned before = d3dcompiler_test::compile_calls();
    const compiled shader = compile(pixel_text, "PS", "ps_5_0", 0x8808);
    ASSERT_EQ(shader.result, S_OK) << shader.messages();
    EXPECT_TRUE(shader.code);
    EXPECT_FALSE(shader.errors);
    EXPECT_EQ(d3dcompiler_test::compile_calls() - before, 1u);
    const shader_container container = container_of(shader);
    EXPECT_EQ(container.stage, shader_stage::pixel);
    EXPECT_EQ(container.target, "ps_5_0");
    EXPECT_EQ(container.entry_point, "PS");
}

TEST(d3d_compile, accepts_only_the_d3d11_targets) {
    // The names are matched in full: a bare stage, a newer shader model, a feature level other
    // than 9_1 or 9_3 and another stage are each turned down.
    const struct {
        const char* target;
        bool accepted;
    } cases[] = {
        {"ps_5_0", true},          {"ps_4_1", true},  {"ps_4_0", true},
        {"ps_4_0_level_9_3", true}, {"ps_4_0_level_9_1", true},
        {"ps", false},             {"ps_6_0", false}, {"ps_4_0_level_9_2", false},
        {"gs_5_0", false},         {"", false},
    };
    for (const auto& c : cases) {
        const compiled shader = compile(pixel_text, "PS", c.target);
        if (c.accepted) {
            EXPECT_EQ(shader.result, S_OK) << c.target << shader.messages();
        } else {
            EXPECT_EQ(shader.result, E_FAIL) << c.target;
            EXPECT_NE(shader.messages().find("invalid target"), std::string::npos) << c.target;
            EXPECT_FALSE(shader.code);
        }
    }
    // The stage follows the target, so a vertex entry compiled as pixel shader is checked
    // against pixel rules.
    EXPECT_EQ(container_of(compile(pixel_text, "PS", "vs_5_0")).stage, shader_stage::vertex);
}

TEST(d3d_compile, failures_hand_back_e_fail_and_the_front_end_text) {
    const compiled unknown = compile("float4 PS() : SV_Target { return foo; }", "PS", "ps_5_0");
    EXPECT_EQ(unknown.result, E_FAIL);
    EXPECT_NE(unknown.messages().find("'foo' : unknown variable"), std::string::npos)
        << unknown.messages();
    EXPECT_FALSE(unknown.code);

    const compiled missing = compile(pixel_text, "Main", "ps_5_0");
    EXPECT_EQ(missing.result, E_FAIL);
    EXPECT_NE(missing.messages().find("entry point 'Main' not found"), std::string::npos);

    // The failure comes from the unresolved include, as the rest of this source is valid. Its
    // wording is left open and only some text is required.
    const compiled included = compile("#include \"other.hlsl\"\nvoid PS() {}", "PS", "ps_5_0");
    EXPECT_EQ(included.result, E_FAIL);
    EXPECT_FALSE(included.messages().empty());

    ID3DBlob* code = nullptr;
    // A null source is a bad argument rather than a compile error, hence E_INVALIDARG instead of
    // E_FAIL.
    EXPECT_EQ(D3DCompile2(nullptr, 0, nullptr, nullptr, nullptr, "PS", "ps_5_0", 0, 0, 0,
                          nullptr, 0, &code, nullptr),
              E_INVALIDARG);
    // The source compiles cleanly elsewhere, so the error code can only be the injected one.
    faults::fail_next("D3DCompile2", static_cast<DWORD>(E_OUTOFMEMORY));
    EXPECT_EQ(compile(pixel_text, "PS", "ps_5_0").result, E_OUTOFMEMORY);
}

TEST(d3d_compile, reads_exactly_the_given_length_and_takes_macros) {
    std::string text = "float4 PS() : SV_Target { return COLOUR; }";
    const std::size_t length = text.size();
    // The length is taken before this append, so the compiler must stop ahead of the junk. The
    // view is built afterwards because appending may move the string's storage.
    text += " this is not HLSL";
    // The null pair ends the macro list. COLOUR is undefined without it being applied, so success
    // proves that the macro was used as well.
    const D3D_SHADER_MACRO defines[] = {{"COLOUR", "float4(1, 0, 0, 1)"}, {nullptr, nullptr}};
    const compiled shader = compile(std::string_view(text.data(), length), "PS", "ps_5_0", 0,
                                    defines);
    EXPECT_EQ(shader.result, S_OK) << shader.messages();
}

TEST(d3d_compile, warnings_come_back_as_text_or_fail_when_they_are_errors) {
    d3dcompiler_test::warn_next_compile("warning X3206: implicit truncation of vector type");
    const compiled warned = compile(pixel_text, "PS", "ps_5_0");
    EXPECT_EQ(warned.result, S_OK);
    EXPECT_TRUE(warned.code);
    EXPECT_NE(warned.messages().find("X3206"), std::string::npos);
    // Compiling again without a message shows that the hook affects a single compilation.
    EXPECT_FALSE(compile(pixel_text, "PS", "ps_5_0").errors) << "the warning is spent";

    d3dcompiler_test::warn_next_compile("warning X3206: implicit truncation of vector type");
    // With warnings as errors, the same warning withholds the code but its text is still handed
    // back.
    const compiled strict = compile(pixel_text, "PS", "ps_5_0", D3DCOMPILE_WARNINGS_ARE_ERRORS);
    EXPECT_EQ(strict.result, E_FAIL);
    EXPECT_FALSE(strict.code);
    EXPECT_NE(strict.messages().find("X3206"), std::string::npos);
}

} // namespace
} // namespace win32
