/*
 * Checks the engine's buffer classes against a recording_device, which logs each call as text and
 * keeps the buffer bytes. Vertex buffer arrays hand out pieces of several buffers, either written
 * through the device at once or gathered in memory until create_buffers(). Constant sections take
 * a slice of a shared ring or, if the device has no offsets, own a buffer. The remaining tests
 * cover buffers with a single owner.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/globals.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_buffer_array.h"
#include "engine/graphics/vertex_buffer_pool.h"
#include "tests/engine/graphics/support/recording_device.h"
#include "tests/support/case_name.h"

namespace vyre::graphics {
namespace {

using testing::recorded_call;
using testing::recording_device;
using testing::text;

class buffers : public ::testing::Test {
protected:
    // The registry gets the addresses of the members, so a test may change platform_value later.
    // The log is cleared last, so that tests see only their own calls.
    explicit buffers(bool offsets = true) : device({offsets}) {
        registry.set(&platform_value);
        registry.set(&ring_size);
        device.log.clear();
    }

    testing::recording_context& context() {
        return static_cast<testing::recording_context&>(*device.immediate_context());
    }
    // Builds an array with a stride of 16; unless told otherwise it is static and holds vertices.
    vertex_buffer_array array(int total, int chunk, bool dynamic = false,
                              std::uint32_t bind = bind_flags::vertex_buffer) {
        return vertex_buffer_array(registry, device, total, bind, dynamic, 16, chunk);
    }

    recording_device device;
    platform platform_value = platform::directx11;
    constant_buffer_ring_size ring_size{2};
    // Declared last and so destroyed first, before the values it points to.
    globals registry;
};

// ---- array layout and allocation ------------------------------------------------------

struct layout_case {
    // total and chunk are the input; count, first and last describe the number of buffers and the
    // sizes at both ends.
    int total;
    int chunk;
    std::size_t count;
    int first;
    int last;
};

class vertex_buffer_array_layouts : public ::testing::TestWithParam<layout_case> {};

TEST_P(vertex_buffer_array_layouts, chunks_then_the_rest) {
    const auto sizes = vertex_buffer_array_layout(GetParam().total, GetParam().chunk);
    // Has to stop the test on a mismatch, since front() and back() need a vector that is not
    // empty.
    ASSERT_EQ(sizes.size(), GetParam().count);
    EXPECT_EQ(sizes.front(), GetParam().first);
    EXPECT_EQ(sizes.back(), GetParam().last);
}

// 10 in chunks of 4 gives 4, 4 and 2, while 8 gives exactly two buffers with no empty third. For
// the large vertex array, seven chunks take 234881024 bytes and leave 31457280 for the eighth.
INSTANTIATE_TEST_SUITE_P(cases, vertex_buffer_array_layouts,
                         ::testing::Values(layout_case{10, 4, 3, 4, 2},
                                           layout_case{3, 4, 1, 3, 3},
                                           layout_case{8, 4, 2, 4, 4},
                                           // the program's vertex and index arrays at
                                           // capacity 65536
                                           layout_case{266338304, 33554432, 8, 33554432, 31457280},
                                           layout_case{49938432, 6291456, 8, 6291456, 5898240}),
    [](const auto& info) { return vyre::testing::case_name(info.param.total, "in", info.param.chunk); });

TEST(vertex_buffer_array_layout, rejects_sizes_that_cannot_make_buffers) {
    EXPECT_THROW(vertex_buffer_array_layout(0, 4), graphics_error);
    EXPECT_THROW(vertex_buffer_array_layout(-4, 4), graphics_error);
    EXPECT_THROW(vertex_buffer_array_layout(10, 0), graphics_error);
    EXPECT_THROW(vertex_buffer_array_layout(10, -1), graphics_error);
}

// Covers a zero chunk, a negative stride, a negative allocation and a registry without the values
// that the fixture sets.
TEST_F(buffers, arrays_reject_bad_shapes_and_sizes) {
    EXPECT_THROW(array(10, 0), graphics_error);
    EXPECT_THROW(vertex_buffer_array(registry, device, 10, 1, false, -1, 4), graphics_error);
    auto made = array(10, 4);
    EXPECT_THROW(made.allocate(-1, nullptr), graphics_error);
    globals empty;
    EXPECT_THROW(vertex_buffer_array(empty, device, 10, 1, false, 16, 4), graphics_error);
}

TEST_F(buffers, each_limit_is_the_size_of_its_buffer) {
    auto made = array(10, 4);
    std::vector<int> limits;
    for (int step = 0; step < 3; ++step) {
        limits.push_back(made.current_limit());
        // Allocations of size 0 use up a buffer's allocation count without using its space, so
        // this loop moves to the next buffer.
        for (int i = 0; i < vertex_buffer_array::allocations_per_buffer; ++i) {
            made.allocate(0, nullptr);
        }
    }
    EXPECT_EQ(limits, (std::vector<int>{4, 4, 2}));
}

// Expects the allocation to fail with exactly this message; a fitting allocation fails the test.
void expect_too_small(vertex_buffer_array& made, int size) {
    try {
        made.allocate(size, nullptr);
        FAIL() << "allocation of " << size << " fitted";
    } catch (const graphics_error& error) {
        EXPECT_STREQ(error.what(), "Vertex buffer array too small!");
    }
}

TEST_F(buffers, a_single_short_buffer_does_not_take_a_whole_chunk) {
    auto made = array(3, 4);
    ASSERT_EQ(made.buffer_count(), 1);
    EXPECT_EQ(made.buffer_size(0), 3);
    expect_too_small(made, 4);
    // The refused allocation must not move the offset, so the 3 bytes still start at 0 and fill
    // the buffer.
    EXPECT_EQ(made.allocate(3, nullptr), (vertex_buffer_allocation{0, 0}));
}

TEST_F(buffers, a_full_buffer_before_the_last_is_too_small) {
    auto made = array(10, 4);
    made.allocate(3, nullptr);
    // Only one byte is left in buffer 0. The array does not skip ahead to buffer 1 for lack of
    // space; it moves on by allocation count.
    expect_too_small(made, 3);
}

TEST_F(buffers, ten_allocations_move_to_the_next_buffer_and_the_last_wraps) {
    // Two buffers of 20 bytes. Ten allocations fill offsets 0 to 9 of buffer 0, and the eleventh
    // starts buffer 1 and leaves it at 15. Another 10 would end at 25, so it wraps to buffer 0,
    // where 10 + 10 fits exactly.
    auto made = array(40, 20);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(made.allocate(1, nullptr), (vertex_buffer_allocation{0, i}));
    }
    EXPECT_EQ(made.allocate(15, nullptr), (vertex_buffer_allocation{1, 0}));
    // Past the last buffer's end: back to buffer 0, whose offset was kept.
    EXPECT_EQ(made.allocate(10, nullptr), (vertex_buffer_allocation{0, 10}));
    EXPECT_EQ(made.write_offset(1), 15);
}

struct advance_case {
    platform value;
    int size;
    int advance;
};

class vertex_buffer_advances : public buffers,
                               public ::testing::WithParamInterface<advance_case> {};

TEST_P(vertex_buffer_advances, by_platform) {
    // Set before the array is built, so that the array works with this platform.
    platform_value = GetParam().value;
    auto made = array(1000, 1000);
    made.allocate(GetParam().size, nullptr);
    // The offset of a second allocation shows how far the first one moved the position.
    EXPECT_EQ(made.allocate(1, nullptr).offset, GetParam().advance);
}

// On hud_only the size is rounded up to a multiple of 16 and is at least 16: 17 becomes 32 and 0
// becomes 16. The other platforms listed advance by the exact size.
INSTANTIATE_TEST_SUITE_P(cases, vertex_buffer_advances,
                         ::testing::Values(advance_case{platform::hud_only, 17, 32},
                                           advance_case{platform::hud_only, 0, 16},
                                           advance_case{platform::hud_only, 32, 32},
                                           advance_case{platform::directx11, 17, 17},
                                           advance_case{platform::vulkan, 0, 0},
                                           advance_case{platform::plain_glsl, 17, 17}),
    [](const auto& info) { return vyre::testing::case_name("platform", static_cast<int>(info.param.value), "size", info.param.size); });

TEST_F(buffers, dynamic_arrays_write_through_the_device) {
    auto made = array(8, 8, true);
    const auto created = device.log.named("create_buffer");
    ASSERT_EQ(created.size(), 1u);
    // The logged text starts with size, usage and bind flags. It ends with the stride, then "data"
    // or "-" for initial contents, and the handle of the new buffer.
    EXPECT_EQ(created[0].arguments, "8 2 1 0 16 - -> " + text(made.native_buffer_at(0)));
    const char bytes[] = "abc";
    // Null data reserves the two bytes without writing, so the log holds one update, for 3 bytes
    // at offset 2.
    made.allocate(2, nullptr);
    made.allocate(3, bytes);
    const auto updates = device.log.named("update_buffer");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].arguments, text(made.native_buffer_at(0)) + " 2 3");
    EXPECT_EQ(std::memcmp(device.buffer_bytes(made.native_buffer_at(0))->data() + 2, bytes, 3), 0);
    // A dynamic array made its buffers in the constructor, so this call must not add any.
    made.create_buffers();
    EXPECT_EQ(device.log.named("create_buffer").size(), 1u);
}

TEST_F(buffers, static_arrays_gather_bytes_and_upload_them_once) {
    auto made = array(6, 4, false, bind_flags::index_buffer);
    vertex_buffer_segment first(made, 3, "xyz");
    // Static arrays leave the device alone until create_buffers(), so the segment has no native
    // buffer yet.
    EXPECT_TRUE(device.log.calls().empty());
    EXPECT_FALSE(first.native());
    EXPECT_EQ(first.index_format(), index_format_r16_uint);
    // The first buffer has 4 bytes; the one that was not written stays zero.
    const std::vector<unsigned char> expected{'x', 'y', 'z', 0};
    EXPECT_EQ(made.cpu_bytes(0), expected);
}

TEST_F(buffers, create_buffers_passes_exactly_the_gathered_bytes) {
    auto made = array(6, 4);
    vertex_buffer_segment first(made, 4, "abcd");
    // Nine empty allocations and the segment before them make ten, so the next segment lands in
    // buffer 1.
    for (int i = 1; i < 10; ++i) made.allocate(0, nullptr);
    vertex_buffer_segment second(made, 2, "ef");
    EXPECT_EQ(second.buffer_index(), 1);
    made.create_buffers();
    const auto created = device.log.named("create_buffer");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].arguments, "4 1 1 0 16 data -> " + text(first.native()));
    EXPECT_EQ(created[1].arguments, "2 1 1 0 16 data -> " + text(second.native()));
    EXPECT_EQ(*device.buffer_bytes(first.native()),
              (std::vector<unsigned char>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(*device.buffer_bytes(second.native()), (std::vector<unsigned char>{'e', 'f'}));
    EXPECT_EQ(second.offset(), 0u);
    EXPECT_EQ(second.stride(), 16u);
    EXPECT_EQ(first.index_format(), 0u);
    // The gathered bytes are given up after the upload. From then on allocate() throws, and a
    // second create_buffers() creates nothing.
    EXPECT_TRUE(made.cpu_bytes(0).empty());
    EXPECT_THROW(made.allocate(1, "g"), graphics_error);
    made.create_buffers();
    EXPECT_EQ(device.log.named("create_buffer").size(), 2u);
}

// ---- constant sections ----------------------------------------------------------------

TEST_F(buffers, ring_sections_reserve_whole_multiples_of_256_bytes) {
    constant_buffer_ring ring(registry, device, 2048);
    std::vector<std::int64_t> offsets;
    // Each section takes at least 256 bytes, even for size 0, and 257 takes 512. A section that
    // has ended does not give its space back, so the offsets keep growing and the ring stands at
    // 1536.
    for (const std::uint32_t size : {0u, 1u, 128u, 257u, 16u}) {
        const constant_stream_section section(device, ring, size);
        EXPECT_FALSE(section.owns_buffer());
        EXPECT_EQ(section.size(), size);
        offsets.push_back(section.ring_offset());
    }
    EXPECT_EQ(offsets, (std::vector<std::int64_t>{0, 256, 512, 768, 1280}));
    // 1536 + 1024 is 2560, more than the 2048 bytes of the ring.
    EXPECT_THROW(constant_stream_section(device, ring, 1024), graphics_error);
}

TEST_F(buffers, a_ring_section_maps_inside_the_mapped_frame_buffer_without_device_calls) {
    constant_buffer_ring ring(registry, device, 1024);
    constant_stream_section first(device, ring, 64);
    constant_stream_section section(device, ring, 128);
    // A section has no memory of its own, so the ring must have mapped its current buffer first.
    EXPECT_THROW(section.map(context()), graphics_error);
    ring.map_current(context());
    context().log.clear();
    auto* address = static_cast<unsigned char*>(section.map(context()));
    // The first section asked for 64 bytes but reserved 256, which is where this one begins.
    EXPECT_EQ(address, static_cast<unsigned char*>(ring.mapped_base()) + 256);
    EXPECT_EQ(section.native(), ring.current_buffer()->native());
    EXPECT_EQ(section.offset(), 256u);
    section.unmap(context());
    EXPECT_TRUE(context().log.calls().empty());
    // unmap() leaves the pointer of a ring section in place; only clear_mapped_pointer() resets
    // it.
    EXPECT_EQ(section.mapped(), address);
    section.clear_mapped_pointer();
    EXPECT_EQ(section.mapped(), nullptr);

    ring.unmap_and_advance();
    ring.map_current(context());
    section.map(context());
    // The ring has two buffers and has moved on to the second. Mapping again makes the same
    // section follow, at its old offset.
    EXPECT_EQ(section.native(), ring.buffer(1)->native());
    ring.unmap_and_advance();
}

TEST_F(buffers, ring_sections_are_mapped_and_written_from_several_threads_at_once) {
    constexpr int sections_per_thread = 8;
    constexpr int threads = 4;
    // 32 sections of 256 reserved bytes fill the ring exactly.
    constant_buffer_ring ring(registry, device, 256 * sections_per_thread * threads);
    std::vector<std::unique_ptr<constant_stream_section>> sections;
    for (int i = 0; i < sections_per_thread * threads; ++i) {
        sections.push_back(std::make_unique<constant_stream_section>(device, ring, 64));
    }
    // The main thread maps the ring before the workers start and unmaps it after they have joined;
    // in between, the workers only touch sections of their own.
    ring.map_current(context());
    context().log.clear();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = t * sections_per_thread; i < (t + 1) * sections_per_thread; ++i) {
                std::memset(sections[static_cast<std::size_t>(i)]->map(context()), i, 64);
                sections[static_cast<std::size_t>(i)]->unmap(context());
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(context().log.calls().empty());
    const auto* base = static_cast<const unsigned char*>(ring.mapped_base());
    for (int i = 0; i < sections_per_thread * threads; ++i) {
        // Byte 63 is the last one a section wrote. Section 5, for example, starts at 1280, so
        // base[1343] must be 5.
        EXPECT_EQ(base[256 * i + 63], i);
    }
    ring.unmap_and_advance();
}

// Runs on a device without constant buffer offsets, where sections cannot share a ring buffer.
class buffers_without_offsets : public buffers {
protected:
    buffers_without_offsets() : buffers(false) {}
};

TEST_F(buffers_without_offsets, each_section_owns_a_buffer_mapped_with_discard) {
    constant_buffer_ring ring(registry, device, 1024);
    constant_stream_section section(device, ring, 160);
    EXPECT_TRUE(section.owns_buffer());
    // -1 marks a section that has no place in the ring.
    EXPECT_EQ(section.ring_offset(), -1);
    const auto created = device.log.named("create_buffer");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].arguments, "160 2 4 0 0 - -> " + text(section.native()));
    EXPECT_NE(section.map(context()), nullptr);
    section.unmap(context());
    // A section with its own buffer loses its pointer on unmap, unlike a ring section.
    EXPECT_EQ(section.mapped(), nullptr);
    EXPECT_EQ(context().log.calls(),
              (std::vector<recorded_call>{{"map", text(section.native()) + " 0 4 0 160 0"},
                                          {"unmap", text(section.native()) + " 0"}}));
}

// ---- owned buffers --------------------------------------------------------------------

TEST_F(buffers, a_buffer_is_counted_while_it_lives_and_outlives_its_view) {
    // The handles are kept as text because the objects are gone when the log is compared.
    std::string native;
    std::string view;
    {
        buffer made(device, {96, resource_usage::dynamic, bind_flags::vertex_buffer, 0, 0},
                    nullptr);
        const auto record = device.memory_statistics().record(resource_type::buffer);
        EXPECT_EQ(record.current_bytes, 96u);
        EXPECT_EQ(record.count, 1u);
        native = text(made.native());
        view = text(made.shader_resource_view());
        // A second request must return the same view, not create another.
        EXPECT_EQ(text(made.shader_resource_view()), view);
        // Cleared here so that only the calls of the destructor remain in the log.
        device.log.clear();
    }
    const auto record = device.memory_statistics().record(resource_type::buffer);
    EXPECT_EQ(record.current_bytes, 0u);
    EXPECT_EQ(record.count, 0u);
    // The view refers to the buffer, so it has to be destroyed first.
    EXPECT_EQ(device.log.calls(), (std::vector<recorded_call>{{"destroy_view", view},
                                                              {"destroy_buffer", native}}));
}

// Three 16-bit indices make 6 bytes. With data the buffer gets usage 1; without data it gets usage
// 2, so that it can be filled later.
TEST_F(buffers, index_buffers_are_fixed_with_data_and_dynamic_without) {
    const std::uint16_t indices[] = {0, 1, 2};
    const index_buffer fixed(device, indices, 3);
    const index_buffer open(device, nullptr, 3);
    EXPECT_EQ(fixed.size(), 6u);
    EXPECT_EQ(fixed.index_format(), 57u);
    EXPECT_EQ(fixed.count(), 3u);
    EXPECT_EQ(fixed.stride(), 2u);
    EXPECT_EQ(index_buffer::topology, 4u);
    const auto created = device.log.named("create_buffer");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].arguments, "6 1 2 0 2 data -> " + text(fixed.native()));
    EXPECT_EQ(created[1].arguments, "6 2 2 0 2 - -> " + text(open.native()));
}

TEST_F(buffers, device_buffers_of_fixed_shape) {
    input_layout_desc layout;
    // The vertex buffer takes its stride from the first entry of the layout.
    layout.strides[0] = 12;
    const char bytes[24] = {1, 2, 3};
    const dynamic_vertex_buffer vertices(device, bytes, 24, layout);
    const basic_constant_buffer constants(device);
    const tools::vertex_buffer_pool pool(device);
    EXPECT_EQ(vertices.stride(), 12u);
    EXPECT_EQ(vertices.cpu_copy(), std::vector<unsigned char>(bytes, bytes + 24));
    EXPECT_EQ(vertices.index_format(), 0u);
    EXPECT_EQ(constants.size(), 256u);
    EXPECT_EQ(constants.offset(), 0u);
    const auto created = device.log.named("create_buffer");
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[0].arguments, "24 2 1 0 12 data -> " + text(vertices.native()));
    EXPECT_EQ(created[1].arguments, "256 2 4 0 16 - -> " + text(constants.native()));
    // The pool reserves 1 MiB at once, with a stride of 20 and no initial contents.
    EXPECT_EQ(created[2].arguments, "1048576 2 1 0 20 - -> " + text(pool.buffer().native()));
}

TEST(matrix_constant, rows_are_appended_in_order) {
    math::matrix4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m(r, c) = static_cast<float>(r * 4 + c);
    float out[17] = {};
    auto* position = reinterpret_cast<unsigned char*>(out);
    // Takes the position by reference and moves it past the 16 floats, 64 bytes, so that calls can
    // be chained.
    append_matrix_constant(position, m);
    EXPECT_EQ(position, reinterpret_cast<unsigned char*>(out) + 64);
    // Element (r, c) holds r * 4 + c, so rows written one after another read 0 to 15; (1, 2) ends
    // up in out[6].
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], static_cast<float>(i));
}

} // namespace
} // namespace vyre::graphics
