/*
 * Checks resource creation, GPU addresses, mapping and the layout of texture data in buffers, then
 * combines them in an upload that is read back. buffer_desc and texture_desc fill in descriptions
 * for the tables. golden_textures serves two tests: one compares the device's footprints with the
 * listed numbers, the other takes only the descriptions and places its bytes by the footprints the
 * device returns. The creation test expects a message with each refusal and none with a success.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using resources = layer_test;

// D3D12 fixes everything but the width for a buffer: height, depth and mips of 1, no format, one
// sample and row-major layout.
D3D12_RESOURCE_DESC buffer_desc(UINT64 width) {
    return {D3D12_RESOURCE_DIMENSION_BUFFER, 0, width, 1, 1, 1, 0, {1, 0}, D3D12_TEXTURE_LAYOUT_ROW_MAJOR, 0};
}

// Callers pass mips before slices, whereas the description stores slices first, so the two swap
// places in the initializer.
D3D12_RESOURCE_DESC texture_desc(UINT64 width, UINT height, DXGI_FORMAT format, UINT16 mips = 1, UINT16 slices = 1,
                                 D3D12_RESOURCE_FLAGS flags = 0) {
    return {D3D12_RESOURCE_DIMENSION_TEXTURE2D, 0, width, height, slices, mips, format, {1, 0},
            D3D12_TEXTURE_LAYOUT_UNKNOWN, flags};
}

TEST_F(resources, creation_follows_the_runtime_rules) {
    const D3D12_CLEAR_VALUE colour{28, {{1, 0, 0, 1}}};
    D3D12_CLEAR_VALUE depth{55, {}};
    // The clear value holds colour and depth in a union, so the depth member is assigned after the
    // empty initialization.
    depth.DepthStencil = {1.0f, 0};
    const D3D12_CLEAR_VALUE foreign{40, {{0, 0, 0, 0}}};
    // Heap types are 1 for default, 2 for upload and 3 for readback. States combine as bits: 0xC0
    // is 0x40 | 0x80, two read states, and is accepted, while 0xC4 adds the RENDER_TARGET write
    // state 4 and is refused. Resource flags work alike: 1 is render target, 2 is depth and 8
    // denies shader access, which is accepted only next to depth.
    struct {
        const char* what;
        D3D12_HEAP_TYPE heap;
        D3D12_RESOURCE_DESC desc;
        D3D12_RESOURCE_STATES state;
        const D3D12_CLEAR_VALUE* clear;
        HRESULT expected;
    } cases[] = {
        {"default buffer", 1, buffer_desc(300), 0, nullptr, S_OK},
        {"upload buffer in GENERIC_READ", 2, buffer_desc(300), 0xAC3, nullptr, S_OK},
        {"upload buffer in COMMON", 2, buffer_desc(300), 0, nullptr, E_INVALIDARG},
        {"readback buffer in COPY_DEST", 3, buffer_desc(64), 0x400, nullptr, S_OK},
        {"readback buffer in COMMON", 3, buffer_desc(64), 0, nullptr, E_INVALIDARG},
        {"buffer of width 0", 1, buffer_desc(0), 0, nullptr, E_INVALIDARG},
        {"buffer with a clear value", 1, buffer_desc(64), 0, &colour, E_INVALIDARG},
        {"upload texture", 2, texture_desc(4, 4, 28), 0xAC3, nullptr, E_INVALIDARG},
        {"render target with its clear", 1, texture_desc(8, 8, 28, 1, 1, 1), 4, &colour, S_OK},
        {"clear value without a target flag", 1, texture_desc(8, 8, 28), 0, &colour, E_INVALIDARG},
        {"depth of a typeless family", 1, texture_desc(8, 8, 53, 1, 1, 2), 0x10, &depth, S_OK},
        {"depth clear of another family", 1, texture_desc(8, 8, 53, 1, 1, 2), 0x10, &foreign, E_INVALIDARG},
        {"render target and depth together", 1, texture_desc(8, 8, 53, 1, 1, 3), 0, nullptr, E_INVALIDARG},
        {"deny shader resource without depth", 1, texture_desc(8, 8, 28, 1, 1, 8 | 1), 0, nullptr, E_INVALIDARG},
        {"deny shader resource with depth", 1, texture_desc(8, 8, 55, 1, 1, 8 | 2), 0x10, nullptr, S_OK},
        {"RENDER_TARGET without the flag", 1, texture_desc(8, 8, 28), 4, nullptr, E_INVALIDARG},
        {"write state combined with a read state", 1, texture_desc(8, 8, 28), 0xC4, nullptr, E_INVALIDARG},
        {"two shader-resource states", 1, texture_desc(8, 8, 28), 0xC0, nullptr, S_OK},
        {"4 MiB alignment without multisampling", 1,
         {3, 0x400000, 8, 8, 1, 1, 28, {1, 0}, 0, 0}, 0, nullptr, E_INVALIDARG},
        {"more mips than the chain", 1, texture_desc(8, 8, 28, 5), 0, nullptr, E_INVALIDARG},
        {"block-compressed size not a multiple of 4", 1, texture_desc(6, 8, 71), 0, nullptr, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        const D3D12_HEAP_PROPERTIES heap{c.heap, 0, 0, 1, 1};
        com_ptr<ID3D12Resource> made;
        EXPECT_EQ(device->CreateCommittedResource(&heap, 0, &c.desc, c.state, c.clear, IID_PPV_ARGS(made.receive())),
                  c.expected)
            << c.what;
        // Reading the messages clears them, so each case is judged on its own.
        EXPECT_EQ(take_messages().empty(), c.expected == S_OK) << c.what;
    }
}

// The longer side sets the count: 256, 128, 64, 32, 16, 8, 4, 2, 1 makes nine levels, with the
// shorter side staying at 1 once it gets there.
TEST_F(resources, mip_levels_0_mean_the_full_chain) {
    const com_ptr<ID3D12Resource> made = texture(256, 64, 28, 0);
    EXPECT_EQ(made->GetDesc().MipLevels, 9);
}

TEST_F(resources, buffers_get_fresh_aligned_addresses_and_textures_none) {
    const com_ptr<ID3D12Resource> first = buffer(100);
    // 70000 bytes exceed one 0x10000 unit (65536), so this buffer takes up two, 0x20000 in all.
    // The third buffer therefore has to start at least that far beyond this address, even though
    // the second is released by then.
    com_ptr<ID3D12Resource> second = buffer(70000);
    // Read before the release, since the resource cannot be asked afterwards.
    const D3D12_GPU_VIRTUAL_ADDRESS released = second->GetGPUVirtualAddress();
    second.reset();
    const com_ptr<ID3D12Resource> third = buffer(100);
    EXPECT_EQ(first->GetGPUVirtualAddress() % 0x10000, 0u);
    EXPECT_GE(released, first->GetGPUVirtualAddress() + 0x10000);
    // Never reused: a stale address names no live buffer.
    EXPECT_GE(third->GetGPUVirtualAddress(), released + 0x20000);
    EXPECT_EQ(texture(4, 4)->GetGPUVirtualAddress(), 0u);
}

TEST_F(resources, upload_buffers_map_to_one_persistent_pointer) {
    const com_ptr<ID3D12Resource> upload = buffer(256, D3D12_HEAP_TYPE_UPLOAD);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(upload->Map(0, nullptr, &first), S_OK);
    ASSERT_EQ(upload->Map(0, nullptr, &second), S_OK);
    EXPECT_EQ(first, second);
    std::memset(first, 0x5A, 256);
    // One Unmap for each Map.
    upload->Unmap(0, nullptr);
    upload->Unmap(0, nullptr);
    // What was written through the pointer stays in the resource after unmapping.
    EXPECT_EQ(d3d12_test::subresource_bytes(upload.get(), 0)[255], std::byte{0x5A});

    void* data = nullptr;
    // A buffer made without a heap type is not mappable by the CPU, so Map refuses it.
    EXPECT_EQ(buffer(256)->Map(0, nullptr, &data), E_INVALIDARG);
    EXPECT_TRUE(took("MAP_INVALID_HEAP"));
    // A buffer has a single subresource, number 0.
    EXPECT_EQ(upload->Map(1, nullptr, &data), E_INVALIDARG);
    EXPECT_TRUE(took("MAP_INVALIDSUBRESOURCE"));
}

// Expected layout of one subresource inside a buffer. pitch is the distance between rows, padded
// to 256, and row_size the bytes in a row that carry data. For block-compressed formats rows
// counts rows of 4x4 blocks, so an 8x8 texture has two.
struct golden_footprint {
    UINT subresource;
    UINT64 offset;
    UINT width;
    UINT height;
    UINT pitch;
    UINT rows;
    UINT64 row_size;
};

// footprints may list just some of the subresources, while total covers all of them.
struct golden_texture {
    const char* what;
    D3D12_RESOURCE_DESC desc;
    std::vector<golden_footprint> footprints;
    UINT64 total;
};

// Subresources start at multiples of 512, and the last row is not padded in the total. For 100x60,
// a row of 400 bytes gets a pitch of 512, and 59 * 512 + 400 = 30608. In the BC1 chain the levels
// below 4x4 still fill a whole block, so they report 4x4; the last starts at 1536 and adds 8
// bytes, giving 1544.
const std::vector<golden_texture>& golden_textures() {
    static const std::vector<golden_texture> goldens = {
        {"RGBA8 256x256, 9 mips", texture_desc(256, 256, 28, 9),
         {{0, 0, 256, 256, 1024, 256, 1024}, {1, 262144, 128, 128, 512, 128, 512},
          {2, 327680, 64, 64, 256, 64, 256}, {3, 344064, 32, 32, 256, 32, 128},
          {4, 352256, 16, 16, 256, 16, 64}, {5, 356352, 8, 8, 256, 8, 32}, {6, 358400, 4, 4, 256, 4, 16},
          {7, 359424, 2, 2, 256, 2, 8}, {8, 359936, 1, 1, 256, 1, 4}},
         359940},
        {"BC1 8x8, 4 mips", texture_desc(8, 8, 71, 4),
         {{0, 0, 8, 8, 256, 2, 16}, {1, 512, 4, 4, 256, 1, 8}, {2, 1024, 4, 4, 256, 1, 8}, {3, 1536, 4, 4, 256, 1, 8}},
         1544},
        {"RGBA8 100x60", texture_desc(100, 60, 28), {{0, 0, 100, 60, 512, 60, 400}}, 30608},
        {"RGBA8 64x64, 6 mips x 3 slices", texture_desc(64, 64, 28, 6, 3),
         {{0, 0, 64, 64, 256, 64, 256}, {5, 31744, 2, 2, 256, 2, 8}, {6, 32256, 64, 64, 256, 64, 256},
          {12, 64512, 64, 64, 256, 64, 256}, {17, 96256, 2, 2, 256, 2, 8}},
         96520},
        {"BC3 4x4", texture_desc(4, 4, 77), {{0, 0, 4, 4, 256, 1, 16}}, 16},
    };
    return goldens;
}

TEST_F(resources, copyable_footprints_match_the_runtime_byte_for_byte) {
    for (const golden_texture& golden : golden_textures()) {
        // A subresource index is mip + slice * mips. With 6 mips and 3 slices there are 18, so 5
        // is the last mip of the first slice, 6 the first mip of the second, and 17 the last of
        // all.
        const UINT count = golden.desc.MipLevels * golden.desc.DepthOrArraySize;
        std::vector<D3D12_PLACED_SUBRESOURCE_FOOTPRINT> layouts(count);
        std::vector<UINT> rows(count);
        std::vector<UINT64> sizes(count);
        UINT64 total = 0;
        device->GetCopyableFootprints(&golden.desc, 0, count, 0, layouts.data(), rows.data(), sizes.data(), &total);
        EXPECT_EQ(total, golden.total) << golden.what;
        for (const golden_footprint& expected : golden.footprints) {
            // Indexing by subresource number works because the query starts at subresource 0.
            const D3D12_PLACED_SUBRESOURCE_FOOTPRINT& got = layouts[expected.subresource];
            EXPECT_EQ(got.Offset, expected.offset) << golden.what << " sub " << expected.subresource;
            EXPECT_EQ(got.Footprint.Width, expected.width) << golden.what << " sub " << expected.subresource;
            EXPECT_EQ(got.Footprint.Height, expected.height) << golden.what << " sub " << expected.subresource;
            // Array slices are separate subresources and do not add depth.
            EXPECT_EQ(got.Footprint.Depth, 1u);
            EXPECT_EQ(got.Footprint.RowPitch, expected.pitch) << golden.what << " sub " << expected.subresource;
            EXPECT_EQ(rows[expected.subresource], expected.rows) << golden.what << " sub " << expected.subresource;
            EXPECT_EQ(sizes[expected.subresource], expected.row_size) << golden.what << " sub " << expected.subresource;
        }
    }
}

TEST_F(resources, footprints_take_a_base_and_null_outputs) {
    // Mip 0 has 60 rows at a pitch of 512, or 30720 bytes, which is already a multiple of 512. Mip
    // 1 is 50x30 with 200-byte rows at a pitch of 256, so it ends 29 * 256 + 200 bytes after its
    // start.
    const D3D12_RESOURCE_DESC desc = texture_desc(100, 60, 28, 2);
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT layouts[2];
    UINT64 total = 0;
    // The base of 1024 moves both offsets. The row counts and row sizes are not wanted here and
    // are passed as null.
    device->GetCopyableFootprints(&desc, 0, 2, 1024, layouts, nullptr, nullptr, &total);
    EXPECT_EQ(layouts[0].Offset, 1024u);
    EXPECT_EQ(layouts[1].Offset, 1024u + 30720u);
    // The total does not count the base.
    EXPECT_EQ(total, 30720u + 29 * 256 + 200);
    // Every output is null and nothing is compared; the call just has to return.
    device->GetCopyableFootprints(&desc, 1, 1, 0, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(resources, footprints_past_the_last_subresource_are_all_ones) {
    const D3D12_RESOURCE_DESC desc = texture_desc(8, 8, 28, 2);
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT layouts[3];
    UINT rows[3];
    UINT64 sizes[3];
    UINT64 total = 0;
    // The texture has two subresources and three are requested. The whole query fails, so the
    // entries for the two existing ones are filled with ones as well.
    device->GetCopyableFootprints(&desc, 0, 3, 0, layouts, rows, sizes, &total);
    EXPECT_EQ(total, std::numeric_limits<UINT64>::max());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layouts[i].Offset, std::numeric_limits<UINT64>::max());
        EXPECT_EQ(rows[i], std::numeric_limits<UINT>::max());
        EXPECT_EQ(sizes[i], std::numeric_limits<UINT64>::max());
    }
}

TEST_F(resources, every_golden_texture_uploads_and_reads_back_equal) {
    for (const golden_texture& golden : golden_textures()) {
        const D3D12_RESOURCE_DESC& desc = golden.desc;
        const UINT count = desc.MipLevels * desc.DepthOrArraySize;
        std::vector<D3D12_PLACED_SUBRESOURCE_FOOTPRINT> layouts(count);
        std::vector<UINT> rows(count);
        std::vector<UINT64> sizes(count);
        UINT64 total = 0;
        device->GetCopyableFootprints(&desc, 0, count, 0, layouts.data(), rows.data(), sizes.data(), &total);
        // The total is enough without padding after the last row, because the loop below writes
        // only the data bytes of each row.
        const com_ptr<ID3D12Resource> upload = buffer(total, D3D12_HEAP_TYPE_UPLOAD);
        const com_ptr<ID3D12Resource> target = texture(static_cast<UINT>(desc.Width), desc.Height, desc.Format,
                                                       desc.MipLevels, desc.DepthOrArraySize);
        std::byte* mapped = nullptr;
        ASSERT_EQ(upload->Map(0, nullptr, reinterpret_cast<void**>(&mapped)), S_OK);
        // Holds each subresource's rows back to back, without the pitch padding.
        std::vector<std::vector<std::byte>> expected(count);
        for (UINT i = 0; i < count; ++i) {
            for (UINT r = 0; r < rows[i]; ++r) {
                for (UINT64 b = 0; b < sizes[i]; ++b) {
                    // The value depends on subresource, row and byte, so a swapped mip or shifted
                    // row shows up as a difference. Subresource 1, row 2, byte 3 gives 31 + 14 + 3
                    // = 48; larger sums wrap at 256.
                    const auto value = static_cast<std::byte>((i * 31 + r * 7 + b) & 0xFF);
                    // Rows are placed by pitch, not by data size. In the 100x60 texture row 1
                    // starts at 512, and bytes 400 to 511 are left as they were.
                    mapped[layouts[i].Offset + r * layouts[i].Footprint.RowPitch + b] = value;
                    expected[i].push_back(value);
                }
            }
        }
        upload->Unmap(0, nullptr);
        const recorder commands = open_list();
        // Moves the whole texture from COMMON to COPY_DEST once, ahead of the copies into its
        // subresources.
        const D3D12_RESOURCE_BARRIER to_copy = transition(target.get(), 0, 0x400);
        commands->ResourceBarrier(1, &to_copy);
        for (UINT i = 0; i < count; ++i) {
            D3D12_TEXTURE_COPY_LOCATION to{target.get(), D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX, {}};
            to.SubresourceIndex = i;
            D3D12_TEXTURE_COPY_LOCATION from{upload.get(), D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT, {}};
            from.PlacedFootprint = layouts[i];
            // With a null source box the entire footprint is copied to the corner of the
            // subresource.
            commands->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
        }
        execute(commands);
        for (UINT i = 0; i < count; ++i) {
            // The bytes come back tightly packed, so they compare directly with the expected rows
            // although the upload buffer was padded.
            EXPECT_EQ(d3d12_test::subresource_bytes(target.get(), i), expected[i]) << golden.what << " sub " << i;
        }
    }
}

} // namespace
} // namespace win32::testing
