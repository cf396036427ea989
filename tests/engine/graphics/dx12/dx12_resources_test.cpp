/*
 * Checks how buffers, textures and views behave on the Direct3D 12 device, and how the upload ring
 * beneath them hands out space. The resource tests share one path: create with initial data,
 * submit and wait, then read the bytes back and compare them with a generated pattern. They also
 * look into the device's own record of a resource for its size and current state. Each test
 * destroys what it made, because the fixture counts the native objects left at teardown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>

#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/upload_buffer.h"
#include "engine/graphics/view_descs.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

namespace vyre::graphics::dx12::testing {
namespace {

using dx12_resources = dx12_device_test;

// The sum wraps at 256. As 13 is odd, 256 consecutive bytes are all different, so data that lands
// a few bytes off does not compare equal.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 13);
    return bytes;
}

// The sizes are compared first, which keeps memcmp from reading past the shorter vector.
bool equal(const std::vector<std::byte>& got, const std::vector<std::uint8_t>& expected) {
    return got.size() == expected.size() && std::memcmp(got.data(), expected.data(), got.size()) == 0;
}

TEST(dx12_upload_ring, allocations_follow_the_ring_rule) {
    // This test does not use the device fixture, so it resets the layer itself before making a
    // bare native device.
    win32::d3d12_test::reset_runtime();
    win32::com_ptr<win32::ID3D12Device> native;
    ASSERT_EQ(win32::D3D12CreateDevice(nullptr, 0xb000, IID_PPV_ARGS(native.receive())), win32::S_OK);
    // The ring's flush callback holds a reference to this counter, so the counter is declared
    // before the ring and outlives it.
    int flushes = 0;
    upload_buffer ring;
    ASSERT_EQ(ring.create(native.get(), 4096, [&] { ++flushes; }), win32::S_OK);
    // Each case moves the cursor, then allocates with an alignment of 16. Cursor 100 rounds up to
    // 112. From 4032, 48 bytes end at 4080 and fit, but 64 bytes would end exactly at 4096, and
    // that already flushes and restarts at 0. An allocation therefore has to end below the ring's
    // size to go without a flush, which is why a full 4096 bytes flushes even from an empty ring.
    const struct {
        std::uint64_t cursor;
        std::uint64_t size;
        std::uint64_t offset;
        int flushes;
    } cases[] = {
        {0, 100, 0, 0}, {100, 16, 112, 0}, {4096 - 64, 48, 4096 - 64, 0}, {4096 - 64, 64, 0, 1}, {0, 4096, 0, 1},
    };
    for (const auto& c : cases) {
        ring.rewind();
        if (c.cursor > 0) ring.allocate(c.cursor, 16);
        // Cleared after the cursor is placed, so that the count covers the allocation under test
        // and nothing before it.
        flushes = 0;
        EXPECT_EQ(ring.allocate(c.size, 16).offset, c.offset) << c.cursor << " + " << c.size;
        EXPECT_EQ(flushes, c.flushes) << c.cursor << " + " << c.size;
    }
    // One byte more than the ring holds cannot be served even after a flush, so it is an error.
    EXPECT_THROW(ring.allocate(4097, 16), dx12_error);
    upload_buffer unflushable;
    ASSERT_EQ(unflushable.create(native.get(), 256, {}), win32::S_OK);
    // These 200 bytes fit in 256 without a flush. The next 100 would start at 208 and end at 308,
    // so the ring calls its empty flush function, and std::function throws.
    unflushable.allocate(200, 16);
    EXPECT_THROW(unflushable.allocate(100, 16), std::bad_function_call);
}

TEST_F(dx12_resources, constant_buffers_are_at_least_256_bytes) {
    // The minimum is a floor and not a rounding step: 64 bytes grow to 256, while 300 stay 300 and
    // do not become 512.
    const native_buffer small = device->create_buffer({64, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0}, nullptr);
    const native_buffer large = device->create_buffer({300, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0}, nullptr);
    EXPECT_EQ(record_of(small).size, 256u);
    EXPECT_EQ(record_of(large).size, 300u);
    device->destroy_buffer(small);
    device->destroy_buffer(large);
}

TEST_F(dx12_resources, buffers_with_data_end_readable_with_their_bytes) {
    const std::vector<std::uint8_t> data = pattern(300, 1);
    const subresource_data initial{data.data(), 0, 0};
    const native_buffer dynamic = device->create_buffer({300, resource_usage::dynamic, bind_flags::vertex_buffer, 0, 0}, &initial);
    const native_buffer immutable = device->create_buffer({300, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0}, &initial);
    const native_buffer readback = device->create_buffer({300, resource_usage::staging_read, 0, 0, 0}, &initial);
    // The initial data may still be waiting on the queue, so the work is submitted and finished
    // before the bytes are read.
    device->submit_and_wait();
    for (native_buffer b : {dynamic, immutable, readback}) EXPECT_TRUE(equal(read_back(b), data));
    EXPECT_EQ(record_of(dynamic).current_usage, win32::D3D12_RESOURCE_STATE_GENERIC_READ);
    EXPECT_EQ(record_of(immutable).current_usage, win32::D3D12_RESOURCE_STATE_GENERIC_READ);
    EXPECT_EQ(record_of(readback).current_usage, win32::D3D12_RESOURCE_STATE_COPY_DEST);
    // The device's record and the layer's own view of the state must agree, since later
    // transitions start from the recorded one.
    EXPECT_EQ(win32::d3d12_test::resource_state(record_of(readback).data.get()), win32::D3D12_RESOURCE_STATE_COPY_DEST);
    for (native_buffer b : {dynamic, immutable, readback}) device->destroy_buffer(b);
}

TEST_F(dx12_resources, update_buffer_changes_exactly_its_bytes) {
    const std::vector<std::uint8_t> data = pattern(64, 3);
    const subresource_data initial{data.data(), 0, 0};
    // The same update is run on an immutable and a dynamic buffer, and both must end with the same
    // bytes and the same readable state.
    for (const resource_usage usage : {resource_usage::immutable, resource_usage::dynamic}) {
        const native_buffer buffer = device->create_buffer({64, usage, bind_flags::vertex_buffer, 0, 0}, &initial);
        const std::uint8_t patch[4] = {0xA0, 0xA1, 0xA2, 0xA3};
        device->update_buffer(buffer, 8, 4, patch);
        // A null source leaves the buffer as it was: bytes 0 to 3 still hold the initial pattern
        // in the comparison below.
        device->update_buffer(buffer, 0, 4, nullptr);
        device->submit_and_wait();
        std::vector<std::uint8_t> expected = data;
        std::copy(patch, patch + 4, expected.begin() + 8);
        EXPECT_TRUE(equal(read_back(buffer), expected));
        EXPECT_EQ(record_of(buffer).current_usage, win32::D3D12_RESOURCE_STATE_GENERIC_READ);
        // Offset 62 plus 4 bytes ends at 66, past the 64 the buffer was made with.
        EXPECT_THROW(device->update_buffer(buffer, 62, 4, patch), dx12_error);
        device->destroy_buffer(buffer);
    }
}

TEST_F(dx12_resources, every_mip_and_slice_is_uploaded) {
    const struct {
        const char* what;
        texture_desc desc;
    } cases[] = {
        {"RGBA8 256x256, 9 mips", texture_of(256, 256, 28, bind_flags::shader_resource, 9, 1)},
        {"BC1 8x8, 4 mips", texture_of(8, 8, 71, bind_flags::shader_resource, 4, 1)},
        {"RGBA8 100x60", texture_of(100, 60, 28, bind_flags::shader_resource)},
        {"RGBA8 64x64, 6 mips x 3 slices", texture_of(64, 64, 28, bind_flags::shader_resource, 6, 3)},
        {"BC3 4x4", texture_of(4, 4, 77, bind_flags::shader_resource)},
        // A mip count of 0 is the full chain: 8x8 has four levels.
        {"RGBA8 8x8, full chain", texture_of(8, 8, 28, bind_flags::shader_resource, 0, 1)},
    };
    for (const auto& c : cases) {
        // The fallback of 4 holds only for the 8x8 case, the one entry that gives no mip count;
        // another such entry of a different size would need its own number.
        const std::uint32_t mips = c.desc.mip_levels != 0 ? c.desc.mip_levels : 4;
        const std::uint32_t count = mips * c.desc.array_size;
        std::vector<std::vector<std::uint8_t>> levels;
        std::vector<subresource_data> initial;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Subresources run through the mips of one slice before the next slice starts. With 6
            // mips, index 7 is mip 1 of slice 1.
            const std::uint32_t mip = i % mips;
            const std::uint32_t width = std::max(1u, c.desc.width >> mip);
            const std::uint32_t height = std::max(1u, c.desc.height >> mip);
            const bool blocks = c.desc.format >= 70;
            // Block formats are measured in 4x4 blocks, rounded up. The 8x8 BC1 texture has 2
            // blocks of 8 bytes per row in 2 rows, 32 bytes, and its 2x2 and 1x1 mips still take
            // one whole block. The 100x60 RGBA8 row is 400 bytes, which is no multiple of the 256
            // that Direct3D 12 wants for row pitches in a copy, so it exercises the padding of
            // rows.
            const std::uint32_t row = blocks ? (width + 3) / 4 * (c.desc.format == 71 ? 8 : 16) : width * 4;
            const std::uint32_t rows = blocks ? (height + 3) / 4 : height;
            levels.push_back(pattern(std::size_t{row} * rows, static_cast<std::uint8_t>(i)));
            // The pointer stays good while levels grows: moving the inner vectors on reallocation
            // keeps their heap storage in place.
            initial.push_back({levels.back().data(), row, row * rows});
        }
        const native_texture texture = device->create_texture(c.desc, initial.data());
        device->submit_and_wait();
        for (std::uint32_t i = 0; i < count; ++i) EXPECT_TRUE(equal(read_back(texture, i), levels[i])) << c.what << " sub " << i;
        EXPECT_EQ(record_of(texture).current_usage, 0xC0u) << c.what;
        device->destroy_texture(texture);
    }
}

TEST_F(dx12_resources, a_padded_row_pitch_is_honoured) {
    // Each row carries 8 bytes of pixels in a pitch of 12. The 0xEE filler must not turn up in the
    // result, which should be 0 to 15 without gaps: row 1 starts at source byte 12 and holds 8 to
    // 15.
    std::vector<std::uint8_t> padded(2 * 12, 0xEE);
    for (int r = 0; r < 2; ++r) {
        for (int b = 0; b < 8; ++b) padded[r * 12 + b] = static_cast<std::uint8_t>(r * 8 + b);
    }
    const subresource_data initial{padded.data(), 12, 24};
    const native_texture texture = device->create_texture(texture_of(2, 2, 28, bind_flags::shader_resource), &initial);
    device->submit_and_wait();
    std::vector<std::uint8_t> expected(16);
    std::iota(expected.begin(), expected.end(), std::uint8_t{0});
    EXPECT_TRUE(equal(read_back(texture), expected));
    device->destroy_texture(texture);
}

TEST_F(dx12_resources, targets_take_their_clear_values_and_states) {
    const native_texture colour = device->create_texture(texture_of(8, 8, 28, bind_flags::render_target), nullptr);
    const native_texture depth = device->create_texture(texture_of(8, 8, 53, bind_flags::depth_stencil), nullptr);
    EXPECT_EQ(record_of(colour).data->GetDesc().Flags, win32::D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET);
    EXPECT_EQ(record_of(colour).current_usage, win32::D3D12_RESOURCE_STATE_COMMON);
    // A depth texture made without the shader resource flag also denies shader access, so both
    // flags are expected here.
    EXPECT_EQ(record_of(depth).data->GetDesc().Flags,
              win32::D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL | win32::D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE);
    device->destroy_texture(colour);
    device->destroy_texture(depth);
}

TEST_F(dx12_resources, the_render_target_heap_is_bounded_and_reuses_freed_slots) {
    const native_texture target = device->create_texture(texture_of(4, 4, 28, bind_flags::render_target), nullptr);
    // Had these 100 views kept their slots, the loop below would run out before it filled the
    // heap.
    for (int i = 0; i < 100; ++i) device->destroy_view(device->create_render_target_view(target, nullptr));
    std::vector<native_render_target_view> views;
    for (std::uint32_t i = 0; i < render_target_heap_size; ++i) views.push_back(device->create_render_target_view(target, nullptr));
    // The heap is full at this point, so one more view has to throw and not reuse a slot that is
    // taken.
    EXPECT_THROW(device->create_render_target_view(target, nullptr), dx12_error);
    for (native_render_target_view v : views) device->destroy_view(v);
    device->destroy_texture(target);
}

// A view past the texture's mips or slices is refused when it is made, not written wrong.
TEST_F(dx12_resources, views_past_the_mips_or_slices_are_refused) {
    // Two mips and three slices: valid mips are 0 and 1, valid slices 0 to 2. The checks below sit
    // on either side of these limits.
    const native_texture colour = device->create_texture(
        texture_of(8, 8, 28, bind_flags::render_target | bind_flags::shader_resource, 2, 3), nullptr);
    const native_texture depth = device->create_texture(texture_of(8, 8, 55, bind_flags::depth_stencil, 1, 3), nullptr);
    // The view is destroyed as soon as it is made, so a call that succeeds leaves nothing behind
    // for the teardown to count.
    const auto target = [&](std::uint32_t dimension, std::uint32_t mip, std::uint32_t first, std::uint32_t count) {
        const render_target_view_desc desc{28, dimension, mip, first, count};
        device->destroy_view(device->create_render_target_view(colour, &desc));
    };
    const auto depth_view = [&](std::uint32_t first, std::uint32_t count) {
        const depth_stencil_view_desc desc{55, view_dimension::texture_2d_array, 0, 0, first, count};
        device->destroy_view(device->create_depth_stencil_view(depth, &desc));
    };
    const auto shader = [&](std::uint32_t mip, std::uint32_t first, std::uint32_t count) {
        shader_resource_view_desc desc;
        desc.format = 28;
        desc.dimension = view_dimension::texture_2d_array;
        desc.most_detailed_mip = mip;
        desc.mip_levels = view_all;
        desc.first_array_slice = first;
        desc.array_size = count;
        device->destroy_view(device->create_shader_resource_view(colour, &desc));
    };
    EXPECT_NO_THROW(target(view_dimension::texture_2d, 1, 0, 0));
    EXPECT_THROW(target(view_dimension::texture_2d, 2, 0, 0), dx12_error);
    // Slice 2 with a count of 1 ends at 3, the last valid end; a count of 2 would end at 4.
    EXPECT_NO_THROW(target(view_dimension::texture_2d_array, 0, 2, 1));
    EXPECT_THROW(target(view_dimension::texture_2d_array, 0, 2, 2), dx12_error);
    // view_all means the slices left after the first one, so starting at 1 is valid, while
    // starting at 3 leaves none and is refused.
    EXPECT_NO_THROW(depth_view(1, view_all));
    EXPECT_THROW(depth_view(3, view_all), dx12_error);
    EXPECT_NO_THROW(shader(1, 0, 3));
    EXPECT_THROW(shader(2, 0, 3), dx12_error);
    EXPECT_THROW(shader(0, 1, 3), dx12_error);
    device->destroy_texture(colour);
    device->destroy_texture(depth);
}

TEST_F(dx12_resources, a_shader_resource_view_writes_no_descriptor_until_bound) {
    const native_texture texture = device->create_texture(texture_of(4, 4, 28, bind_flags::shader_resource), nullptr);
    // Read after the texture is made, so that descriptors written for the texture itself do not
    // blur the comparison.
    const win32::UINT64 writes = observer->counters().descriptor_writes.load();
    const native_shader_resource_view view = device->create_shader_resource_view(texture, nullptr);
    EXPECT_EQ(observer->counters().descriptor_writes.load(), writes);
    EXPECT_FALSE(static_cast<const dx12_view*>(view.pointer)->record.has_desc);
    device->destroy_view(view);
    device->destroy_texture(texture);
}

} // namespace
} // namespace vyre::graphics::dx12::testing
