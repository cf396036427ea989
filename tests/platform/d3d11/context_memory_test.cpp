/*
 * Tests the calls that write resource memory through a context: Map and Unmap, UpdateSubresource,
 * clears and discards. Results are checked through the mapped pointer or by reading the resource
 * back, and refused calls through their result code or the messages they leave. take_messages
 * hands over what has gathered since the last call, so each check depends on earlier messages
 * having been taken. Tests that need another runtime call recreate before they make any resource.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/faults.h"
#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

class context_memory : public d3d11_layer_test {};

TEST_F(context_memory, write_discard_hands_out_the_buffer_itself) {
    const auto ring = buffer(40 << 20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
    D3D11_MAPPED_SUBRESOURCE first{};
    ASSERT_EQ(m_immediate->Map(ring.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &first), S_OK);
    // Callers may copy with aligned SSE stores, which need 16-byte addresses.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first.pData) % 16, 0u);
    static_cast<std::uint8_t*>(first.pData)[100] = 7;
    m_immediate->Unmap(ring.get(), 0);
    D3D11_MAPPED_SUBRESOURCE second{};
    ASSERT_EQ(m_immediate->Map(ring.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &second), S_OK);
    // The same address both times: a discard here does not switch to fresh memory, so what was
    // written before is still there.
    EXPECT_EQ(second.pData, first.pData);
    EXPECT_EQ(static_cast<std::uint8_t*>(second.pData)[100], 7) << "nothing is cleared or copied";
    m_immediate->Unmap(ring.get(), 0);
    EXPECT_EQ(d3d11_test::counters(m_immediate.get()).maps, 2u);
}

TEST_F(context_memory, map_types_must_fit_usage_and_access) {
    const auto dynamic_vertices = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER);
    const auto dynamic_constants = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
    const auto staging = buffer(64, D3D11_USAGE_STAGING, 0);
    const auto plain = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER);
    // Each row maps one resource in one way. A refused map must also leave pData null, so a caller
    // that ignores the result has no stale pointer.
    const struct {
        const char* what;
        ID3D11Buffer* resource;
        D3D11_MAP type;
        HRESULT result;
    } cases[] = {
        {"no-overwrite vertices", dynamic_vertices.get(), D3D11_MAP_WRITE_NO_OVERWRITE, S_OK},
        {"no-overwrite constants on 11.1", dynamic_constants.get(), D3D11_MAP_WRITE_NO_OVERWRITE, S_OK},
        {"read dynamic", dynamic_vertices.get(), D3D11_MAP_READ, E_INVALIDARG},
        {"read staging", staging.get(), D3D11_MAP_READ_WRITE, S_OK},
        {"discard staging", staging.get(), D3D11_MAP_WRITE_DISCARD, E_INVALIDARG},
        {"default", plain.get(), D3D11_MAP_WRITE_DISCARD, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(m_immediate->Map(c.resource, 0, c.type, 0, &mapped), c.result) << c.what;
        if (c.result == S_OK) {
            // staging is mapped again after the loop, and that would fail if a row left it mapped.
            m_immediate->Unmap(c.resource, 0);
        } else {
            EXPECT_EQ(mapped.pData, nullptr);
        }
    }
    // Drops the messages of the refused rows, so the comparison below sees just the two it
    // expects.
    take_messages();
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(m_immediate->Map(staging.get(), 0, D3D11_MAP_READ, D3D11_MAP_FLAG_DO_NOT_WAIT, &mapped),
              S_OK);
    // Maps do not nest: the second is refused and adds nothing, so one Unmap ends the first and
    // the next one has nothing to end.
    EXPECT_EQ(m_immediate->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), E_INVALIDARG);
    m_immediate->Unmap(staging.get(), 0);
    m_immediate->Unmap(staging.get(), 0);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{"DEVICE_MAP_ALREADYMAPPED",
                                                         "DEVICE_UNMAP_NOTMAPPED"}));
    // The resource is unmapped and the arguments are valid, so the armed fault is the one reason
    // for this failure.
    faults::fail_next("Map", static_cast<DWORD>(E_OUTOFMEMORY));
    EXPECT_EQ(m_immediate->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), E_OUTOFMEMORY);
}

TEST_F(context_memory, constant_no_overwrite_needs_the_11_1_runtime_and_deferred_maps_are_refused) {
    d3d11_test::runtime_options runtime;
    // The table above has this same map succeed when the runtime has 11.1.
    runtime.has_11_1 = false;
    recreate(runtime);
    const auto constants = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(m_immediate->Map(constants.get(), 0, D3D11_MAP_WRITE_NO_OVERWRITE, 0, &mapped),
              E_INVALIDARG);
    com_ptr<ID3D11DeviceContext> deferred;
    ASSERT_EQ(m_device->CreateDeferredContext(0, deferred.receive()), S_OK);
    // This layer refuses a map on a deferred context even for the discard type, with E_NOTIMPL in
    // place of E_INVALIDARG.
    EXPECT_EQ(deferred->Map(constants.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_NOTIMPL);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{"DEVICE_MAP_INVALIDMAPTYPE",
                                                         "DEVICE_MAP_DEFERRED_NOT_SUPPORTED"}));
}

TEST_F(context_memory, updates_copy_the_box_into_default_resources_only) {
    const std::uint8_t zeros[64] = {};
    // Starts from known zeros, so a byte written outside the box would show.
    const auto target = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, zeros);
    const std::uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // For a buffer the box counts bytes and its right edge is exclusive: 10 to 18 takes 8 bytes,
    // so source[0] lands at byte 10 and source[7] at byte 17, while 9 and 18 keep their zeros.
    const D3D11_BOX box{10, 0, 0, 18, 1, 1};
    m_immediate->UpdateSubresource(target.get(), 0, &box, source, 0, 0);
    const auto bytes = d3d11_test::read_back(target.get(), 0);
    EXPECT_EQ(std::to_integer<int>(bytes[9]), 0);
    EXPECT_EQ(std::to_integer<int>(bytes[10]), 1);
    EXPECT_EQ(std::to_integer<int>(bytes[17]), 8);
    EXPECT_EQ(std::to_integer<int>(bytes[18]), 0);
    // Left equals right, so the box is empty; that is a legal call which copies nothing and leaves
    // no message.
    const D3D11_BOX empty{4, 0, 0, 4, 1, 1};
    m_immediate->UpdateSubresource(target.get(), 0, &empty, source, 0, 0);
    EXPECT_TRUE(take_messages().empty());

    const auto dynamic = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER);
    // A dynamic buffer is written through Map, so the update is refused and byte 10 still reads 0.
    m_immediate->UpdateSubresource(dynamic.get(), 0, &box, source, 0, 0);
    EXPECT_EQ(d3d11_test::read_back(dynamic.get(), 0)[10], std::byte{0});
    const auto constants = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER);
    // The box covers 16 of the 64 bytes, and a constant buffer has to be updated whole by this
    // call. source holds just 8 bytes, so the refusal must come before any copying.
    const D3D11_BOX unaligned{8, 0, 0, 24, 1, 1};
    m_immediate->UpdateSubresource(constants.get(), 0, &unaligned, source, 0, 0);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{
                                   "DEVICE_UPDATESUBRESOURCE_INVALIDDESTINATIONSTATE",
                                   "DEVICE_UPDATESUBRESOURCE_PARTIAL_CONSTANT_BUFFER"}));
}

TEST_F(context_memory, texture_updates_take_rows_at_the_source_pitch) {
    const auto picture = texture(4, 4, 28, D3D11_BIND_SHADER_RESOURCE);
    // Each source row is 8 texels, or 32 bytes, while the box is 2 texels wide. The second row is
    // found at the 32-byte pitch; reading the rows as tightly packed would put source[0][2], a
    // zero, where 0x33333333 belongs.
    std::uint32_t source[2][8] = {{0x11111111, 0x22222222}, {0x33333333, 0x44444444}};
    // Columns 1 and 2 of rows 2 and 3, as right and bottom are exclusive. In the flat array a
    // texel is at y * 4 + x, so the first one lands at 9.
    const D3D11_BOX box{1, 2, 0, 3, 4, 1};
    m_immediate->UpdateSubresource(picture.get(), 0, &box, source, sizeof source[0], 0);
    const auto bytes = d3d11_test::read_back(picture.get(), 0);
    std::uint32_t texels[16];
    std::memcpy(texels, bytes.data(), sizeof texels);
    EXPECT_EQ(texels[2 * 4 + 1], 0x11111111u);
    EXPECT_EQ(texels[2 * 4 + 2], 0x22222222u);
    EXPECT_EQ(texels[3 * 4 + 1], 0x33333333u);
    EXPECT_EQ(texels[3 * 4 + 3], 0u);
}

TEST_F(context_memory, clears_are_kept_until_the_memory_is_read) {
    const auto target = texture(4, 2, 28, D3D11_BIND_RENDER_TARGET);
    com_ptr<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(target.get(), nullptr, view.receive()), S_OK);
    // 0.5 becomes 127.5 on the 0 to 255 scale and is rounded up to 128.
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    m_immediate->ClearRenderTargetView(view.get(), colour);
    const auto bytes = d3d11_test::read_back(target.get(), 0);
    // 4 by 2 texels of 4 bytes each.
    ASSERT_EQ(bytes.size(), 32u);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        EXPECT_EQ(std::to_integer<int>(bytes[i]), 255);
        EXPECT_EQ(std::to_integer<int>(bytes[i + 1]), 128);
        EXPECT_EQ(std::to_integer<int>(bytes[i + 2]), 0);
        EXPECT_EQ(std::to_integer<int>(bytes[i + 3]), 255);
    }
    const auto depth = texture(2, 2, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_BIND_DEPTH_STENCIL);
    com_ptr<ID3D11DepthStencilView> depth_view;
    ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), nullptr, depth_view.receive()), S_OK);
    m_immediate->ClearDepthStencilView(depth_view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 3);
    // Passes depth 0.0 without the depth flag, so that value must be ignored. Depth fills the low
    // 24 bits and stencil the top 8: depth 1.0 gives 0xFFFFFF and stencil 9 gives 0x09. A clear
    // that replaced the earlier one whole would lose the depth.
    m_immediate->ClearDepthStencilView(depth_view.get(), D3D11_CLEAR_STENCIL, 0.0f, 9);
    std::uint32_t texel = 0;
    std::memcpy(&texel, d3d11_test::read_back(depth.get(), 0).data(), 4);
    EXPECT_EQ(texel, 0x09FFFFFFu) << "a stencil-only clear keeps the depth";
}

TEST_F(context_memory, discards_are_counted_and_poison_only_when_strict) {
    d3d11_test::runtime_options runtime;
    // With this option discarded memory is filled with 0xCD, so code that relies on old contents
    // shows itself. In the first test, without it, the old byte survives.
    runtime.strict_discard = true;
    recreate(runtime);
    const auto dynamic = buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(m_immediate->Map(dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(mapped.pData)[5], 0xCD);
    m_immediate->Unmap(dynamic.get(), 0);
    const auto target = texture(2, 2, 28, D3D11_BIND_RENDER_TARGET);
    com_ptr<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(target.get(), nullptr, view.receive()), S_OK);
    m_immediate->DiscardView(view.get());
    // The discarding map above and this DiscardView together leave the counter at 1.
    EXPECT_EQ(d3d11_test::counters(m_immediate.get()).discards, 1u);
    EXPECT_EQ(d3d11_test::read_back(target.get(), 0)[0], std::byte{0xCD});
}

} // namespace
} // namespace win32
