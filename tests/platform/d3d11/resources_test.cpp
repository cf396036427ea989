/*
 * Creates buffers and textures from valid and invalid descriptions and compares the HRESULTs, then
 * reads contents back to check what was stored. Most cases sit in tables that a loop feeds to the
 * device, with a name that is printed when one fails. The two rule tables never take messages, and
 * the fixture's TearDown fails on leftovers, so their refusals must come from the return code
 * alone. The short row pitch is different: it must raise a debug message as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

constexpr UINT read_write = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;

class resources : public d3d11_layer_test {};

// Each refused row breaks one rule on an otherwise plausible description: a zero size, immutable
// without data, CPU access that does not fit the usage, a staging buffer with a bind flag, or
// constant use mixed with another. The bind flag 1 is the vertex buffer flag. The last two stride
// rows share size 20 and stride 16: the plain buffer ignores the stride, while the structured one
// is refused because 20 leaves a remainder of 4.
TEST_F(resources, buffers_follow_the_release_runtime_rules) {
    // Large enough for the one size created with data, 64 bytes.
    const std::byte data[256] = {};
    const struct {
        const char* what;
        D3D11_BUFFER_DESC desc;
        bool with_data;
        HRESULT result;
    } cases[] = {
        {"default vertex", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, S_OK},
        {"empty", {0, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, E_INVALIDARG},
        {"immutable without data", {64, D3D11_USAGE_IMMUTABLE, 1, 0, 0, 0}, false, E_INVALIDARG},
        {"immutable", {64, D3D11_USAGE_IMMUTABLE, 1, 0, 0, 0}, true, S_OK},
        {"dynamic without write", {64, D3D11_USAGE_DYNAMIC, 1, 0, 0, 0}, false, E_INVALIDARG},
        {"dynamic reading", {64, D3D11_USAGE_DYNAMIC, 1, read_write, 0, 0}, false, E_INVALIDARG},
        {"dynamic", {64, D3D11_USAGE_DYNAMIC, 1, D3D11_CPU_ACCESS_WRITE, 0, 0}, false, S_OK},
        {"staging bound", {64, D3D11_USAGE_STAGING, 1, read_write, 0, 0}, false, E_INVALIDARG},
        {"staging", {64, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0}, false, S_OK},
        {"default with access", {64, D3D11_USAGE_DEFAULT, 1, D3D11_CPU_ACCESS_WRITE, 0, 0}, false,
         E_INVALIDARG},
        {"constant not 16", {40, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0}, false,
         E_INVALIDARG},
        {"constant and vertex", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER | 1, 0, 0, 0},
         false, E_INVALIDARG},
        {"constant 1 MiB on 11.1", {1 << 20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                    D3D11_CPU_ACCESS_WRITE, 0, 0}, false, S_OK},
        {"stride on a plain buffer", {20, D3D11_USAGE_DEFAULT, 1, 0, 0, 16}, false, S_OK},
        {"structured, stride not dividing", {20, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0,
                                             D3D11_RESOURCE_MISC_BUFFER_STRUCTURED, 16}, false,
         E_INVALIDARG},
        {"unknown usage", {64, 7, 1, 0, 0, 0}, false, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        const D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
        com_ptr<ID3D11Buffer> created;
        EXPECT_EQ(m_device->CreateBuffer(&c.desc, c.with_data ? &initial : nullptr, created.receive()),
                  c.result)
            << c.what;
        // The out-pointer must be filled exactly when the call succeeds, so a refusal that still
        // hands out an object fails here.
        EXPECT_EQ(static_cast<bool>(created), c.result == S_OK) << c.what;
        // A valid description without an out-pointer is only checked.
        if (c.result == S_OK) {
            EXPECT_EQ(m_device->CreateBuffer(&c.desc, c.with_data ? &initial : nullptr, nullptr),
                      S_FALSE);
        }
    }
}

// The default fixture accepts 1 MiB in the table above; this device is made again without 11.1 to
// bring the lower limit back.
TEST_F(resources, constant_buffers_above_64_kib_need_the_11_1_runtime) {
    d3d11_test::runtime_options runtime;
    runtime.has_11_1 = false;
    recreate(runtime);
    // 65552 is the next multiple of 16 above 64 KiB, so the refusal can only be about the size and
    // not the alignment.
    const D3D11_BUFFER_DESC big{65536 + 16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                D3D11_CPU_ACCESS_WRITE, 0, 0};
    com_ptr<ID3D11Buffer> created;
    EXPECT_EQ(m_device->CreateBuffer(&big, nullptr, created.receive()), E_INVALIDARG);
    const D3D11_BUFFER_DESC limit{65536, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER,
                                  D3D11_CPU_ACCESS_WRITE, 0, 0};
    EXPECT_EQ(m_device->CreateBuffer(&limit, nullptr, created.receive()), S_OK);
}

// An immutable buffer gets its contents at creation, so what is read back must be what the call
// was given.
TEST_F(resources, initial_data_is_copied_and_descriptions_read_back) {
    std::vector<std::uint8_t> bytes(48);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    const auto created = buffer(48, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, bytes.data());
    // Changing the source after creation tells a copy from a kept pointer: byte 0 must still read
    // 0, not 99.
    bytes[0] = 99;
    const std::vector<std::byte> stored = d3d11_test::read_back(created.get(), 0);
    ASSERT_EQ(stored.size(), 48u);
    EXPECT_EQ(std::to_integer<int>(stored[0]), 0);
    EXPECT_EQ(std::to_integer<int>(stored[47]), 47);
    D3D11_BUFFER_DESC desc{};
    created->GetDesc(&desc);
    EXPECT_EQ(desc.ByteWidth, 48u);
    EXPECT_EQ(desc.Usage, D3D11_USAGE_IMMUTABLE);
    com_ptr<ID3D11Device> owner;
    created->GetDevice(owner.receive());
    // The device handed back must be the very one the fixture holds, so the pointers are compared
    // as the same interface type.
    EXPECT_EQ(owner.get(), static_cast<ID3D11Device*>(m_device.get()));
}

// A mip count of 0 asks for the full chain. For 64x32 that is 7 levels (64, 32, 16, 8, 4, 2, 1
// wide), so 8 is refused. A width of 16385 is one past the limit, and 2048 slices are exactly at
// it. The two depth rows differ in format: 55 may not be sampled as well, the typeless 53 may.
TEST_F(resources, textures_follow_the_release_runtime_rules) {
    const auto desc = [](UINT width, UINT height, UINT mips, UINT slices, DXGI_FORMAT format, UINT bind) {
        return D3D11_TEXTURE2D_DESC{width, height, mips, slices, format, {1, 0}, D3D11_USAGE_DEFAULT,
                                    bind, 0, 0};
    };
    const struct {
        const char* what;
        D3D11_TEXTURE2D_DESC desc;
        HRESULT result;
    } cases[] = {
        {"target", desc(64, 32, 1, 1, 28, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE), S_OK},
        {"full chain", desc(64, 32, 0, 1, 28, D3D11_BIND_SHADER_RESOURCE), S_OK},
        {"too many mips", desc(64, 32, 8, 1, 28, D3D11_BIND_SHADER_RESOURCE), E_INVALIDARG},
        {"too wide", desc(16385, 1, 1, 1, 28, 0), E_INVALIDARG},
        {"no slices", desc(4, 4, 1, 0, 28, 0), E_INVALIDARG},
        {"2048 slices", desc(4, 4, 1, 2048, 28, 0), S_OK},
        {"depth sampled", desc(64, 64, 1, 1, 55, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE),
         E_INVALIDARG},
        {"typeless depth sampled", desc(64, 64, 1, 4, 53, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE),
         S_OK},
        {"colour as depth", desc(64, 64, 1, 1, 28, D3D11_BIND_DEPTH_STENCIL), E_INVALIDARG},
        {"block target", desc(64, 64, 1, 1, 71, D3D11_BIND_RENDER_TARGET), E_INVALIDARG},
        {"block sampled", desc(64, 64, 0, 1, 71, D3D11_BIND_SHADER_RESOURCE), S_OK},
        {"unknown format", desc(4, 4, 1, 1, 200, 0), E_INVALIDARG},
        {"constant bind", desc(4, 4, 1, 1, 28, D3D11_BIND_CONSTANT_BUFFER), E_INVALIDARG},
    };
    for (const auto& c : cases) {
        com_ptr<ID3D11Texture2D> created;
        EXPECT_EQ(m_device->CreateTexture2D(&c.desc, nullptr, created.receive()), c.result) << c.what;
    }
    D3D11_TEXTURE2D_DESC multisampled = desc(4, 4, 1, 1, 28, D3D11_BIND_RENDER_TARGET);
    // Four samples are refused even for a plain render target, which the table accepts with one
    // sample.
    multisampled.SampleDesc.Count = 4;
    com_ptr<ID3D11Texture2D> created;
    EXPECT_EQ(m_device->CreateTexture2D(&multisampled, nullptr, created.receive()), E_INVALIDARG);
    D3D11_TEXTURE2D_DESC staging = desc(4, 4, 1, 1, 28, 0);
    staging.Usage = D3D11_USAGE_STAGING;
    staging.CPUAccessFlags = read_write;
    EXPECT_EQ(m_device->CreateTexture2D(&staging, nullptr, created.receive()), S_OK);
    // The staging texture was accepted just before, so the bind flag alone causes this refusal.
    staging.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    EXPECT_EQ(m_device->CreateTexture2D(&staging, nullptr, created.receive()), E_INVALIDARG);
}

TEST_F(resources, texture_initial_data_is_slice_major_and_block_rows_count) {
    // Two slices of an 8x8 BC1 chain (8x8, 4x4, 2x2, 1x1): every level is whole blocks.
    const UINT sizes[] = {32, 8, 8, 8};
    std::vector<std::vector<std::byte>> levels;
    std::vector<D3D11_SUBRESOURCE_DATA> initial;
    for (UINT slice = 0; slice < 2; ++slice) {
        for (UINT mip = 0; mip < 4; ++mip) {
            // The fill value names the subresource: slice 1, mip 2 holds 18. Growing the outer
            // vector moves the inner ones without moving their bytes, so the pointers collected in
            // initial stay valid.
            levels.emplace_back(sizes[mip], std::byte(slice * 16 + mip));
            // The pitch is that of a row of blocks: two blocks or 16 bytes for the 8x8 level, one
            // block or 8 bytes below it.
            initial.push_back({levels.back().data(), mip == 0 ? 16u : 8u, 0});
        }
    }
    const D3D11_TEXTURE2D_DESC desc{8, 8, 0, 2, 71, {1, 0}, D3D11_USAGE_IMMUTABLE,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
    com_ptr<ID3D11Texture2D> created;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, initial.data(), created.receive()), S_OK);
    D3D11_TEXTURE2D_DESC read{};
    created->GetDesc(&read);
    EXPECT_EQ(read.MipLevels, 4u);
    for (UINT slice = 0; slice < 2; ++slice) {
        for (UINT mip = 0; mip < 4; ++mip) {
            // The index is mip + slice * 4, so slice 1, mip 2 is entry 6, the order in which the
            // data was pushed.
            const auto bytes = d3d11_test::read_back(created.get(), D3D11CalcSubresource(mip, slice, 4));
            ASSERT_EQ(bytes.size(), sizes[mip]);
            // The last byte of the top level lies in its second row of blocks, so a copy that
            // stops after one row is noticed.
            EXPECT_EQ(bytes.back(), std::byte(slice * 16 + mip)) << slice << " " << mip;
        }
    }
}

TEST_F(resources, a_short_row_pitch_is_a_debug_error) {
    std::vector<std::byte> pixels(64);
    // The 64 bytes make 16 for each of the four rows, so a pitch of 8 covers half a row.
    const D3D11_SUBRESOURCE_DATA initial{pixels.data(), 8, 0};
    const D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, 28, {1, 0}, D3D11_USAGE_IMMUTABLE,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
    com_ptr<ID3D11Texture2D> created;
    EXPECT_EQ(m_device->CreateTexture2D(&desc, &initial, created.receive()), E_INVALIDARG);
    EXPECT_EQ(take_messages(), std::vector<std::string>{"CREATETEXTURE2D_INVALIDINITIALDATA"});
}

} // namespace
} // namespace win32
