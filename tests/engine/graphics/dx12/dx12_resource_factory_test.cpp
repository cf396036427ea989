/*
 * Drives the device's resource factory from files and descriptions and compares the result with
 * what went in. A three-level DDS file is written to a scratch directory, loaded, submitted to the
 * queue and read back level by level. A text file under the same name shows how a bad file is
 * reported, and an input layout is checked through its native description.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/graphics/dx12/dx12_input_layout.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_writer.h"

namespace vyre::graphics::dx12::testing {
namespace {

class dx12_factory : public dx12_device_test {
protected:
    vyre::testing::scratch_dir folder;
};

TEST_F(dx12_factory, a_dds_file_loads_through_the_device) {
    texture_desc desc;
    desc.width = desc.height = 4;
    desc.depth = desc.array_size = desc.sample_count = 1;
    desc.mip_levels = 3;
    desc.format = 28;
    std::vector<tools::dds_level> levels;
    for (std::uint32_t level = 0; level < 3; ++level) {
        const std::uint32_t edge = 4u >> level;
        tools::dds_level bytes(std::size_t{edge} * edge * 4);
        // The largest value is 63 * 3 = 189, in level 0, so no byte wraps; the 50 added per level
        // sets the levels' contents apart.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i * 3 + level * 50);
        levels.push_back(std::move(bytes));
    }
    tools::write_dds(folder / "t.dds", desc, levels);
    // The last argument of 1 drops the largest level: the 4x4 file becomes a 2x2 texture whose
    // subresource 0 is levels[1].
    const std::shared_ptr<texture> loaded = device->resource_factory()->load_texture(folder / "t.dds", 0, 1);
    ASSERT_EQ(loaded->desc().width, 2u);
    device->submit_and_wait();
    EXPECT_EQ(read_back(loaded->native(), 0), levels[1]);
    EXPECT_EQ(read_back(loaded->native(), 1), levels[2]);
}

TEST_F(dx12_factory, a_file_that_is_not_dds_fails_in_the_reader) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the loader opens the file.
    std::ofstream(folder / "t.dds") << "not a texture";
    try {
        device->resource_factory()->load_texture(folder / "t.dds", 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find("Not a DDS file"), std::string::npos) << error.what();
    }
}

TEST_F(dx12_factory, input_layouts_live_as_long_as_the_factory) {
    input_layout_desc desc;
    input_element_desc position;
    position.semantic_name = "POSITION";
    position.format = 16;
    desc.elements = {position};
    auto* layout = dynamic_cast<dx12_input_layout*>(device->resource_factory()->create_input_layout(desc, {}));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->native().NumElements, 1u);
}

} // namespace
} // namespace vyre::graphics::dx12::testing
