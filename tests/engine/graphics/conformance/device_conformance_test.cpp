// What the device interfaces promise, checked once for every back-end: resources and their
// statistics, initial data, updates and maps read back, texture files, views, programs and
// their refusals, binding tables over the constant ring, and a pass of draws that applies
// state and bindings without a validation message. Nothing here needs a rasterised pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/view_descs.h"
#include "tests/engine/graphics/conformance/device_conformance.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_writer.h"

namespace vyre::graphics::testing {


TEST_P(device_conformance, resources_count_in_the_statistics_while_they_live) {
    resource_memory_statistics& statistics = owner().memory_statistics();
    // The records are copies taken beforehand, and the checks compare against them, so resources
    // the device already holds do not upset the test.
    const resource_memory_record buffers_before = statistics.record(resource_type::buffer);
    const resource_memory_record textures_before = statistics.record(resource_type::texture_2d);
    {
        buffer constants(owner(), buffer_desc{256, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0},
                         nullptr);
        texture picture(owner(), texture_of(4, 4, 28, bind_flags::shader_resource), nullptr);
        EXPECT_EQ(statistics.record(resource_type::buffer).count, buffers_before.count + 1);
        EXPECT_EQ(statistics.record(resource_type::buffer).current_bytes, buffers_before.current_bytes + 256);
        EXPECT_EQ(statistics.record(resource_type::texture_2d).count, textures_before.count + 1);
        // One level of 4x4 texels at four bytes each is 64 bytes.
        EXPECT_EQ(statistics.record(resource_type::texture_2d).current_bytes, textures_before.current_bytes + 64);
    }
    // Both objects went out of scope above, so their share must be gone again without any call
    // from the test.
    EXPECT_EQ(statistics.record(resource_type::buffer).count, buffers_before.count);
    EXPECT_EQ(statistics.record(resource_type::texture_2d).current_bytes, textures_before.current_bytes);
    // The peak outlives the texture. It may have stood higher before this test's texture was made,
    // so only a lower bound can be asked for.
    EXPECT_GE(statistics.record(resource_type::texture_2d).peak_count, textures_before.count + 1);
}

// The length of `levels` is also the texture's mip count. Pitches are in bytes, and for a block
// format a row is a row of blocks.
struct round_trip_row {
    const char* name;
    std::uint32_t format;
    std::uint32_t width, height;
    // Row pitch and slice pitch of each level.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> levels;
};

TEST_P(device_conformance, every_texture_level_reads_back_as_uploaded) {
    // The 8x8 block texture has 2x2 blocks of 8 bytes, so 16 a row and 32 in all; its levels of 4,
    // 2 and 1 texels still take one whole block of 8. Odd sizes round down: 3x3 is followed by
    // 1x1.
    const round_trip_row rows[] = {
        {"rgba_4x4", 28, 4, 4, {{16, 64}, {8, 16}, {4, 4}}},
        {"bc1_8x8", 71, 8, 8, {{16, 32}, {8, 8}, {8, 8}, {8, 8}}},
        {"r8_3x3", 61, 3, 3, {{3, 9}, {1, 1}}},
    };
    for (const round_trip_row& row : rows) {
        std::vector<std::vector<std::uint8_t>> bytes;
        std::vector<subresource_data> levels;
        for (const auto& [row_pitch, slice_pitch] : row.levels) {
            std::vector<std::uint8_t> level(slice_pitch);
            // `bytes` holds the levels made so far, so level 0 counts up from 1, level 1 from 65,
            // level 2 from 129 and level 3 from 193. No level is over 64 bytes, so no value occurs
            // in two levels and a mix-up shows.
            std::iota(level.begin(), level.end(), static_cast<std::uint8_t>(bytes.size() * 64 + 1));
            bytes.push_back(std::move(level));
            // The pointer is taken after the move into `bytes`. It survives later growth of the
            // outer vector, because moving an inner vector keeps its storage.
            levels.push_back({bytes.back().data(), row_pitch, slice_pitch});
        }
        const auto mips = static_cast<std::uint32_t>(levels.size());
        const native_texture made = owner().create_texture(
            texture_of(row.width, row.height, row.format, bind_flags::shader_resource, mips), levels.data());
        for (std::uint32_t i = 0; i < mips; ++i) {
            EXPECT_EQ(backend().read_texture(made, i), bytes[i]) << row.name << " level " << i;
        }
        // A native handle does not free itself, and what is left over at stop fails the test.
        owner().destroy_texture(made);
    }
}

TEST_P(device_conformance, texture_files_load_level_by_level_halved_and_not) {
    struct file_row {
        const char* name;
        std::uint32_t format;
        std::uint32_t size;
        std::uint32_t mips;
        std::uint32_t bytes_per_block;
        std::uint32_t block;
    };
    // The last two columns are bytes per block and the block's side in texels. Formats without
    // blocks use a side of 1, so each texel counts as a block.
    const file_row rows[] = {{"rgba8_legacy_header", 28, 8, 4, 4, 1},
                             {"r8_dx10_header", 61, 8, 3, 1, 1},
                             {"bc1_below_one_block", 71, 8, 4, 8, 4}};
    vyre::testing::scratch_dir folder;
    for (const file_row& row : rows) {
        texture_desc desc = texture_of(row.size, row.size, row.format, 0, row.mips);
        std::vector<vyre::tools::dds_level> levels;
        for (std::uint32_t level = 0; level < row.mips; ++level) {
            // Sides halve down to 1 and block counts round up. The block format's 8, 4, 2 and 1
            // texels give 2, 1, 1 and 1 blocks a side, which is 32, 8, 8 and 8 bytes.
            const std::uint32_t side = std::max(1u, row.size >> level);
            const std::uint32_t blocks = std::max(1u, (side + row.block - 1) / row.block);
            vyre::tools::dds_level bytes(std::size_t{blocks} * blocks * row.bytes_per_block);
            // Steps of 7 run through all 256 byte values before repeating, so shifted rows show.
            // The level's term makes levels start differently: 1, 62, 123, 184.
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>((i * 7 + level * 61 + 1) & 0xFF);
            levels.push_back(std::move(bytes));
        }
        vyre::tools::write_dds(folder / "t.dds", desc, levels);
        // `halve` is both the loader's option and the number of top levels left out. With 1, an
        // 8-texel file of 4 levels loads as 4 texels with 3 levels, and loaded level 0 must equal
        // level 1 of the file.
        for (int halve = 0; halve < 2; ++halve) {
            const std::shared_ptr<texture> loaded = owner().resource_factory()->load_texture(folder / "t.dds", 0, halve);
            ASSERT_EQ(loaded->desc().width, row.size >> halve) << row.name;
            ASSERT_EQ(loaded->desc().mip_levels, row.mips - halve) << row.name;
            for (std::uint32_t level = 0; level + halve < row.mips; ++level) {
                const auto& expected = levels[level + halve];
                // The file's levels are std::byte and the read-back is std::uint8_t, so the bytes
                // are copied over to be comparable.
                std::vector<std::uint8_t> bytes(expected.size());
                std::memcpy(bytes.data(), expected.data(), expected.size());
                EXPECT_EQ(backend().read_texture(loaded->native(), level), bytes)
                    << row.name << " halved " << halve << " level " << level;
            }
        }
    }
}

TEST_P(device_conformance, updates_and_maps_reach_exactly_their_range) {
    const std::vector<std::uint8_t> zeros(256, 0);
    const subresource_data initial{zeros.data(), 0, 0};
    buffer vertices(owner(), buffer_desc{256, resource_usage::default_usage, bind_flags::vertex_buffer, 0, 16},
                    &initial);
    std::vector<std::uint8_t> segment(64);
    std::iota(segment.begin(), segment.end(), std::uint8_t{1});
    owner().update_buffer(vertices.native(), 64, 64, segment.data());
    // The update may still be queued work, so it is submitted and waited for before the buffer is
    // read.
    owner().submit_and_wait();
    std::vector<std::uint8_t> expected(256, 0);
    std::copy(segment.begin(), segment.end(), expected.begin() + 64);
    // The whole buffer is compared, not just bytes 64 to 127, so a write that spills past its
    // range fails as well.
    EXPECT_EQ(backend().read_buffer(vertices.native(), 256), expected);
    // What follows needs a staging buffer that can be both written and read. Without one the test
    // ends here as passed, not skipped.
    if (!backend().has_read_write_staging()) return;

    buffer staging(owner(), buffer_desc{256, resource_usage::staging_read_write, 0, 0, 0}, &initial);
    device_context& context = *owner().immediate_context();
    // Size comes before offset: 16 bytes from byte 240, the buffer's tail. The returned pointer
    // already stands at the offset, so the memset starts at its first byte.
    const mapped_subresource written = context.map(staging.native(), 0, map_type::write, 0, 16, 240);
    std::memset(written.data, 0xAB, 16);
    context.unmap(staging.native(), 0);
    const mapped_subresource whole = context.map(staging.native(), 0, map_type::read, 0, 256, 0);
    const auto* bytes = static_cast<const std::uint8_t*>(whole.data);
    // The first 240 bytes must still hold the initial zeros, so mapping a part for writing may not
    // discard the rest.
    EXPECT_TRUE(std::all_of(bytes, bytes + 240, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes + 240, bytes + 256, [](auto b) { return b == 0xAB; }));
    context.unmap(staging.native(), 0);
}

TEST_P(device_conformance, views_of_an_array_texture_pick_their_slices) {
    texture_desc desc = texture_of(8, 8, backend().shadow_format(), bind_flags::depth_stencil | bind_flags::shader_resource);
    desc.array_size = 2;
    const native_texture shadow = owner().create_texture(desc, nullptr);
    shader_resource_view_desc all;
    all.format = backend().shadow_sampled_view_format();
    all.dimension = view_dimension::texture_2d_array;
    all.mip_levels = view_all;
    all.array_size = view_all;
    const native_shader_resource_view sampled = owner().create_shader_resource_view(shadow, &all);
    EXPECT_TRUE(sampled);
    depth_stencil_view_desc slice;
    slice.format = backend().shadow_depth_view_format();
    slice.dimension = view_dimension::texture_2d_array;
    slice.first_array_slice = 1;
    slice.array_size = 1;
    const native_depth_stencil_view second = owner().create_depth_stencil_view(shadow, &slice);
    EXPECT_TRUE(second);
    // The array has slices 0 and 1, so one slice from 1 is the last that fits, and one from 2 lies
    // past the end and must be refused.
    slice.first_array_slice = 2;
    EXPECT_THROW(owner().create_depth_stencil_view(shadow, &slice), graphics_exception);
    // The views go before the texture they look into.
    owner().destroy_view(second);
    owner().destroy_view(sampled);
    owner().destroy_texture(shadow);
}

TEST_P(device_conformance, programs_compile_and_broken_texts_are_refused) {
    const draw_scene_texts texts = backend().scene_texts();
    const native_vertex_shader vertex = owner().create_vertex_shader(texts.fullscreen_vs, "VS", "", {});
    const auto empty = shader_input_source_collection_builder().build();
    // A program may have no pixel stage.
    const native_shading_program alone =
        owner().create_shading_program(vertex, {}, *empty, input_layout_desc{}, false, true, false);
    EXPECT_TRUE(alone);
    owner().destroy_shading_program(alone);
    owner().destroy_shader(vertex);
    std::string broken = texts.sampling_ps;
    // The words go in just after the first brace, inside otherwise valid code. Were there no
    // brace, npos + 1 wraps to 0 and they would land at the start, which breaks the text too.
    broken.insert(broken.find('{') + 1, " this is not a shader ");
    EXPECT_THROW(owner().create_pixel_shader(broken, "PS", "broken", {}), graphics_exception);
}

// A pass of draws, each entry of a binding table bound to its own section of the constant
// ring: state applied once, bindings and buffers per draw.
TEST_P(device_conformance, a_pass_binds_every_entry_and_draws_without_a_message) {
    draw_scene scene(owner(), backend().scene_texts(), backend().binding_kinds());
    const int ring_size = 2;
    constant_buffer_ring_size size{ring_size};
    // Registered before the ring is constructed, since the ring is given the registry.
    scene.registry.set(&size);
    constant_buffer_ring ring(scene.registry, owner(), 1 << 14);
    constexpr int draws = 8;
    // Inputs are built from references to sections, so each section sits behind a pointer that
    // keeps its address as the vector grows. Declared first, the sections also outlive the inputs.
    std::vector<std::unique_ptr<constant_stream_section>> sections;
    std::vector<std::unique_ptr<shader_input_source_collection>> inputs;
    device_context& context = *owner().immediate_context();
    // The ring stays mapped while all the sections are filled, and is unmapped below before any
    // draw is recorded. A ring without buffers skips both steps, but the sections are still mapped
    // one by one.
    if (ring.has_buffers()) ring.map_current(context);
    for (int i = 0; i < draws; ++i) {
        sections.push_back(std::make_unique<constant_stream_section>(owner(), ring, sizeof(geometry_constants)));
        // The first value runs from -1.0 at draw 0 to 0.75 at draw 7, so every section holds
        // different constants.
        const geometry_constants constants{{-1.0f + i * 0.25f, -1.0f, 0.25f, 0.25f}, {1, 1, 1, 1}};
        std::memcpy(sections.back()->map(context), &constants, sizeof constants);
        sections.back()->unmap(context);
        inputs.push_back(scene.geometry_inputs(*sections.back(), scene.texture_view));
    }
    if (ring.has_buffers()) ring.unmap_and_advance();
    const auto empty = shader_input_source_collection_builder().build();
    // The first draw's inputs stand for all of them: the eight collections come from the same
    // call, and differ only in their section.
    const native_shading_program program = owner().create_shading_program(
        scene.geometry_vertex, scene.geometry_pixel, *inputs[0], scene.quad_layout, true, false, false);
    const native_parameter_binding_table table = owner().create_parameter_binding_table(draws, 0, program);
    for (int i = 0; i < draws; ++i) {
        const shader_input_source_collection* list[] = {inputs[i].get()};
        owner().bind_parameters(table, list, program, i);
    }
    if (backend().checks_binding_inputs()) {
        // An empty collection lacks what the program reads, so binding must throw. Entry 0 was
        // already bound and is drawn from below all the same.
        const shader_input_source_collection* missing[] = {empty.get()};
        EXPECT_THROW(owner().bind_parameters(table, missing, program, 0), graphics_exception);
    }

    const native_texture target = scene.make_target(16, 16);
    const native_render_target_view view = scene.target_view(target);
    scene.begin_pass(context, target, view, 16, 16);
    context.state.primitive_topology = primitive_topology::triangle_list;
    context.state.program = program;
    context.state.input_layout = owner().resource_factory()->create_input_layout(scene.quad_layout, scene.geometry_vertex);
    context.state.set_vertex_buffer(scene.quad_vertices, 16, 0);
    context.state.index_buffer = scene.quad_indices;
    context.apply_pipeline_state();
    // Nothing has changed since the call before, and this repeat has to go through without trouble
    // as well. The loop below does not apply the pipeline state again.
    context.apply_pipeline_state();
    for (int i = 0; i < draws; ++i) {
        // Each draw picks its own table entry, then applies buffers, then draws six indices, which
        // are two triangles. Pixels are not read back; the pass succeeds when nothing throws and
        // stopping the back-end reports no validation error.
        context.bind_program_parameters(table, i);
        context.apply_buffers();
        context.draw_indexed(6, 0, 0);
    }
    scene.end_pass(context);
    // The context's state still names the program, so it is cleared before the program is
    // destroyed. The table was made for that program and goes ahead of it.
    context.clear_state();
    owner().destroy_parameter_binding_table(table);
    owner().destroy_shading_program(program);
}

} // namespace vyre::graphics::testing
