// D3DCompile2 on glslang's HLSL front end: the text is parsed and linked, and what the
// linked program declares becomes the bytecode container.
#include <glslang/Include/Types.h>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/d3dcompiler/shader_container.h"
#include "platform/d3dcompiler/shader_interface.h"
#include "platform/d3dcompiler/test_api.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// Passed to both parse and link: EShMsgReadHlsl makes glslang read the text as HLSL rather than
// GLSL, and EShMsgHlslOffsets has it place block members by HLSL rules.
constexpr auto messages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslOffsets);
// Without intermediate I/O glslang reports no pixel inputs and no vertex outputs.
constexpr int reflection_options = EShReflectionIntermediateIO |
                                   EShReflectionAllBlockVariables |
                                   EShReflectionAllIOVariables;

// glslang counts its initialisations; the compiler takes one, held until the process ends.
class glslang_process {
public:
    glslang_process() { glslang::InitializeProcess(); }
    ~glslang_process() { glslang::FinalizeProcess(); }
};

// Held for a whole compile, so compiles run one at a time; it also guards g_injected_warning,
// which compile reads and clears without locking.
std::mutex g_mutex;
std::string g_injected_warning;
std::atomic<unsigned> g_compile_calls{0};

struct compile_target {
    EShLanguage language;
    shader_stage stage;
};

// Splits the target into a two-letter stage and a profile suffix, and both must match: "ps_4_0"
// gives the fragment language and the pixel stage, while "cs_5_0" has a known suffix but no stage
// here and gives nullopt.
std::optional<compile_target> parse_target(std::string_view target) {
    constexpr std::string_view profiles[] = {"_5_0", "_4_1", "_4_0", "_4_0_level_9_3",
                                             "_4_0_level_9_1"};
    // substr(2) throws on a text shorter than two characters, so short targets leave first.
    if (target.size() < 3) return std::nullopt;
    const std::string_view suffix = target.substr(2);
    bool known = false;
    for (const auto profile : profiles) known = known || suffix == profile;
    if (!known) return std::nullopt;
    if (target.starts_with("vs")) return compile_target{EShLangVertex, shader_stage::vertex};
    if (target.starts_with("ps")) return compile_target{EShLangFragment, shader_stage::pixel};
    return std::nullopt;
}

// The array ends at the entry whose Name is null, and a null array gives an empty preamble. The
// pair "N", "4" becomes "#define N 4"; a null Definition defines the name as empty.
std::string preamble_of(const D3D_SHADER_MACRO* defines) {
    std::string preamble;
    for (; defines != nullptr && defines->Name != nullptr; ++defines) {
        preamble += std::string("#define ") + defines->Name + " " +
                    (defines->Definition != nullptr ? defines->Definition : "") + "\n";
    }
    return preamble;
}

// The lines of glslang's logs that are warnings.
std::string warnings_in(const std::string& log) {
    std::string warnings;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        // The last line may have no newline; ending it at the log's size keeps it, and start then
        // passes the size and ends the loop.
        if (end == std::string::npos) end = log.size();
        const std::string_view line(log.data() + start, end - start);
        if (line.starts_with("WARNING:")) warnings += std::string(line) + "\n";
        start = end + 1;
    }
    return warnings;
}

struct compile_outcome {
    HRESULT result = E_FAIL;
    std::string messages;
    std::vector<std::byte> code;
};

compile_outcome failure(std::string text) { return {E_FAIL, std::move(text), {}}; }

compile_outcome compile(std::string_view source, const std::string& preamble,
                        const char* entry_point, const char* target, UINT flags) {
    const std::optional<compile_target> parsed = parse_target(target);
    if (!parsed) return failure(std::string("error: invalid target '") + target + "'\n");
    glslang::TShader shader(parsed->language);
    const char* text = source.data();
    const int length = static_cast<int>(source.size());
    // glslang keeps these pointers rather than copying the text, so text, length, source and
    // preamble have to outlive parse. The explicit length means source needs no terminating null.
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setPreamble(preamble.c_str());
    shader.setEntryPoint(entry_point);
    shader.setEnvInput(glslang::EShSourceHlsl, parsed->language, glslang::EShClientVulkan, 100);
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
        return failure(shader.getInfoLog());
    }
    // Declared after shader so that it is destroyed first: a linked program may still refer to
    // memory owned by its shaders.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages)) return failure(program.getInfoLog());
    // A missing entry point is only a link warning to glslang; to a D3D compiler it is an
    // error.
    if (shader.getIntermediate()->getNumEntryPoints() == 0) {
        return failure(std::string("error: entry point '") + entry_point + "' not found\n");
    }
    // Needs a linked program, and fills the lists that describe_shader_interface reads next.
    if (!program.buildReflection(reflection_options)) {
        return failure("error: the shader's interface cannot be reflected\n");
    }
    const shader_container container = describe_shader_interface(
        program, parsed->stage, target, entry_point,
        (flags & D3DCOMPILE_PACK_MATRIX_ROW_MAJOR) != 0);
    std::string warnings = warnings_in(shader.getInfoLog()) + warnings_in(program.getInfoLog());
    // Taken only by a compile that gets this far; one that fails earlier leaves the text for a
    // later compile. It joins before the check below, so with D3DCOMPILE_WARNINGS_ARE_ERRORS it
    // fails the compile like a real warning.
    if (!g_injected_warning.empty()) warnings += std::exchange(g_injected_warning, {}) + "\n";
    if (!warnings.empty() && (flags & D3DCOMPILE_WARNINGS_ARE_ERRORS) != 0) {
        return failure(warnings + "error: warnings are treated as errors\n");
    }
    return {S_OK, std::move(warnings), write_shader_container(container)};
}

} // namespace

HRESULT D3DCompile2(const void* source, SIZE_T size, LPCSTR, const D3D_SHADER_MACRO* defines,
                    ID3DInclude*, LPCSTR entry_point, LPCSTR target, UINT flags1, UINT, UINT,
                    const void*, SIZE_T, ID3DBlob** code, ID3DBlob** error_messages) {
    g_compile_calls.fetch_add(1, std::memory_order_relaxed);
    // Both outputs are cleared before the early returns, so a caller finds null rather than a
    // stale pointer when the call fails.
    if (code != nullptr) *code = nullptr;
    if (error_messages != nullptr) *error_messages = nullptr;
    if (faults::take("D3DCompile2")) return static_cast<HRESULT>(GetLastError());
    if (source == nullptr || code == nullptr || entry_point == nullptr || target == nullptr) {
        return E_INVALIDARG;
    }
    // Constructed by the first call that passes the argument check; concurrent first calls wait
    // until it is done.
    static glslang_process process;
    compile_outcome outcome;
    {
        std::lock_guard lock(g_mutex);
        outcome = compile(std::string_view(static_cast<const char*>(source), size),
                          preamble_of(defines), entry_point, target, flags1);
    }
    // Text also goes out with S_OK, when it holds warnings; without a place for it, it is dropped.
    if (!outcome.messages.empty() && error_messages != nullptr) {
        *error_messages = make_text_blob(outcome.messages).detach();
    }
    if (SUCCEEDED(outcome.result)) *code = make_blob(outcome.code).detach();
    return outcome.result;
}

HRESULT D3DCompile(const void* source, SIZE_T size, LPCSTR source_name,
                   const D3D_SHADER_MACRO* defines, ID3DInclude* include, LPCSTR entry_point,
                   LPCSTR target, UINT flags1, UINT flags2, ID3DBlob** code,
                   ID3DBlob** error_messages) {
    // The counter and the fault check sit in D3DCompile2, so a call through here counts once.
    return D3DCompile2(source, size, source_name, defines, include, entry_point, target, flags1,
                       flags2, 0, nullptr, 0, code, error_messages);
}

namespace d3dcompiler_test {

// Waits for a running compile to finish; a second call before the text is taken replaces the
// first.
void warn_next_compile(std::string text) {
    std::lock_guard lock(g_mutex);
    g_injected_warning = std::move(text);
}

unsigned compile_calls() { return g_compile_calls.load(std::memory_order_relaxed); }

} // namespace d3dcompiler_test

} // namespace win32
