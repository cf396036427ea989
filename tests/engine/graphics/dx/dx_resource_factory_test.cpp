/*
 * Exercises the resource factory against a Direct3D 11 device from the shared fixture. One test
 * writes a small DDS into a scratch folder, loads it and compares the bytes read back from the GPU
 * resource with those written, then feeds the loader plain text to see the reader's error. The
 * other asks for input layouts repeatedly and compares the returned pointers, which shows when a
 * cached layout is reused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/graphics/dx/dx_input_layout.h"
#include "engine/graphics/dx/dx_resource_factory.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/typed_shader.h"
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"
#include "tests/engine/graphics/dx/support/dx_draw_scene.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_writer.h"

namespace vyre::graphics::dx {
namespace {

using testing::dx_device_test;

class dx_factory : public dx_device_test {
protected:
    dx_resource_factory& factory() { return *static_cast<dx_resource_factory*>(device->resource_factory()); }
};

TEST_F(dx_factory, textures_load_through_the_dds_reader_and_its_errors_arrive_unchanged) {
    vyre::testing::scratch_dir folder;
    texture_desc desc;
    desc.width = desc.height = 4;
    desc.depth = desc.array_size = desc.sample_count = 1;
    desc.mip_levels = 2;
    desc.format = 28;
    // Each level is tightly packed: 4 x 4 texels in 64 bytes, then 2 x 2 in 16, so a texel takes 4
    // bytes.
    std::vector<vyre::tools::dds_level> levels{vyre::tools::dds_level(64), vyre::tools::dds_level(16)};
    for (std::size_t i = 0; i < 64; ++i) levels[0][i] = std::byte(i);
    // The second level holds 200 to 215, outside the first level's 0 to 63, so swapped levels
    // could not pass.
    for (std::size_t i = 0; i < 16; ++i) levels[1][i] = std::byte(200 + i);
    vyre::tools::write_dds(folder / "t.dds", desc, levels);
    const std::shared_ptr<texture> loaded = factory().load_texture(folder / "t.dds", 0, 0);
    ASSERT_EQ(loaded->desc().mip_levels, 2u);
    EXPECT_EQ(testing::read_back(loaded->native(), 0), levels[0]);
    EXPECT_EQ(testing::read_back(loaded->native(), 1), levels[1]);

    std::ofstream(folder / "t.png") << "not a texture file";
    try {
        factory().load_texture(folder / "t.png", 0, 0);
        ADD_FAILURE() << "loaded";
    } catch (const exceptions::contextual_exception& error) {
        EXPECT_NE(std::string(error.what()).find("Not a DDS file"), std::string::npos) << error.what();
    }
}

TEST_F(dx_factory, layouts_are_made_once_per_description_and_vertex_inputs) {
    const auto scene = testing::make_draw_scene(*device);
    // An empty description gives one shared object without a native layout, whichever vertex
    // shader comes with it. It stays out of the count, which is 1 after the quad layout.
    input_layout* empty = factory().create_input_layout(input_layout_desc{}, scene->fullscreen_vertex);
    EXPECT_EQ(empty, factory().create_input_layout(input_layout_desc{}, scene->geometry_vertex));
    EXPECT_EQ(static_cast<dx_input_layout*>(empty)->native(), nullptr);

    input_layout* quad = factory().create_input_layout(scene->quad_layout, scene->geometry_vertex);
    ASSERT_NE(static_cast<dx_input_layout*>(quad)->native(), nullptr);
    // The same shader made again: the same layout.
    const auto again = device->create_vertex_shader(testing::geometry_vs, "VS", "", {});
    EXPECT_EQ(factory().create_input_layout(scene->quad_layout, again), quad);
    EXPECT_EQ(factory().cached_layouts(), 1u);
    input_layout_desc wider = scene->quad_layout;
    wider.elements.push_back(wider.elements.back());
    wider.elements.back().semantic_name = "COLOR";
    // The copy still carries the hash of the shorter description, so it is computed again after
    // the edit.
    wider.hash = input_layout_hash(wider);
    EXPECT_NE(factory().create_input_layout(wider, again), quad);
    EXPECT_EQ(factory().cached_layouts(), 2u);
    device->destroy_shader(again);
}

} // namespace
} // namespace vyre::graphics::dx
