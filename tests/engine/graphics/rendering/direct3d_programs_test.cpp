// The HLSL texts through the platform's D3DCompile2 with the Direct3D back-ends' flags (row
// major, strict, optimised), and the constant blocks its reflection reports against what
// the CPU writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/rendering/built_in_programs.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/light.h"
#include "platform/d3dcompiler/d3dcompiler_api.h"

namespace vyre::graphics::rendering {
namespace {

constexpr win32::UINT back_end_flags = 0x8808;

struct compiled {
    win32::HRESULT result = win32::E_FAIL;
    win32::com_ptr<win32::ID3DBlob> code;
    win32::com_ptr<win32::ID3DBlob> errors;

    std::string messages() const {
        return errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    }
};

compiled compile(const std::string& text, const std::string& entry, const char* target) {
    compiled out;
    out.result = win32::D3DCompile2(text.data(), text.size(), "no filename", nullptr, nullptr,
                                    entry.c_str(), target, back_end_flags, 0, 0, nullptr, 0,
                                    out.code.receive(), out.errors.receive());
    return out;
}

TEST(direct3d_programs, every_hlsl_stage_compiles) {
    for (const auto texts : {render_program_texts, depth_program_texts,
                             texture_scaler_program_texts}) {
        const program_texts t = texts(platform::directx11);
        const compiled vertex = compile(t.vertex, t.vertex_entry_point, "vs_5_0");
        EXPECT_EQ(vertex.result, win32::S_OK) << t.vertex_entry_point << vertex.messages();
        const compiled pixel = compile(t.pixel, t.pixel_entry_point, "ps_5_0");
        EXPECT_EQ(pixel.result, win32::S_OK) << t.pixel_entry_point << pixel.messages();
    }
}

win32::UINT block_size(const compiled& shader, const char* name) {
    win32::com_ptr<win32::ID3D11ShaderReflection> reflection;
    EXPECT_EQ(win32::D3DReflect(shader.code->GetBufferPointer(), shader.code->GetBufferSize(),
                                win32::IID_ID3D11ShaderReflection,
                                reinterpret_cast<void**>(reflection.receive())),
              win32::S_OK);
    win32::D3D11_SHADER_BUFFER_DESC desc{};
    auto* block = reflection->GetConstantBufferByName(name);
    EXPECT_EQ(block->GetDesc(&desc), win32::S_OK) << name;
    return desc.Size;
}

TEST(direct3d_programs, the_render_blocks_fit_what_the_cpu_writes) {
    const program_texts t = render_program_texts(platform::directx11);
    const compiled vertex = compile(t.vertex, t.vertex_entry_point, "vs_5_0");
    const compiled pixel = compile(t.pixel, t.pixel_entry_point, "ps_5_0");
    ASSERT_EQ(vertex.result, win32::S_OK) << vertex.messages();
    ASSERT_EQ(pixel.result, win32::S_OK) << pixel.messages();
    EXPECT_LE(block_size(pixel, "GeometryConstants"), geometry_constants_bytes);
    EXPECT_LE(block_size(pixel, "LightConstants"), sizeof(light_constants));
    EXPECT_LE(block_size(vertex, "CameraConstants"), camera_constants_bytes);
}

} // namespace
} // namespace vyre::graphics::rendering
