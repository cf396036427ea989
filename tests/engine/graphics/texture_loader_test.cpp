/*
 * Tests how the texture loader turns a text descriptor into one request to the device's resource
 * factory, and which errors it reports. A test writes a descriptor into a scratch folder and loads
 * it through a device whose factory is a lambda that opens no image. It then checks either the
 * recorded request and the returned texture, or the text of the error. Image files are never
 * needed, because the lambda makes up the texture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"

namespace vyre::graphics::assets {
namespace {

using ::testing::HasSubstr;

// The arguments of one factory call, kept so that a test can see the resolved path and the format
// asked for.
struct load_call {
    std::filesystem::path path;
    std::uint32_t format;
    int halve_count;
};

// The fake factory records each load and returns a wrapped fake texture of the requested
// format, or of `stored_format` when that is set.
class texture_loader_test : public ::testing::Test {
protected:
    // Loads a descriptor and returns the error text as a copy, since the exception is gone after
    // the handler. A load that succeeds gives "no error", which then fails the caller's check for
    // the path.
    std::string error_of(std::string_view name) {
        try {
            loader.load(name);
        } catch (const exceptions::contextual_exception& error) {
            return error.what();
        }
        return "no error";
    }

    vyre::testing::scratch_dir data;
    std::vector<load_call> loads;
    // Zero means the fake image has whatever format was requested. Any other value imitates an
    // image stored in that format.
    std::uint32_t stored_format = 0;
    // The lambda captures this and uses the members, device included, only when a load runs, by
    // which time the fixture is complete. The loader comes after the device because it is built
    // with it.
    testing::texture_test_device device{[this](graphics::device& owner,
                                               const std::filesystem::path& path,
                                               std::uint32_t format, int halve) {
        loads.push_back({path, format, halve});
        texture_desc desc{2, 2, 1, 1, 1, stored_format != 0 ? stored_format : format, 1, 0,
                          resource_usage::default_usage, bind_flags::shader_resource, 0};
        return std::make_shared<texture>(owner, native_texture{device.next_handle()}, desc);
    }};
    texture_loader loader{data.path(), device};
};

// The image name is resolved against the descriptor's folder, not the data folder, so hud.dds is
// expected in images/hud. The comment line in the descriptor has to be skipped.
TEST_F(texture_loader_test, loads_the_image_beside_the_descriptor_with_its_format) {
    data.write("images/hud/hud.vyreasset",
               "// the HUD panel\ntexture {\n    file \"hud.dds\"\n    format 28\n}\n");
    const auto loaded = loader.load("images/hud/hud.vyreasset");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, data.path() / "images/hud/hud.dds");
    EXPECT_EQ(loads[0].format, 28u);
    EXPECT_EQ(loads[0].halve_count, 0);
    EXPECT_EQ(loaded->desc().format, 28u);
}

// A descriptor without a format asks the factory for 0, and the stored format 71 is then accepted
// without comparison. An image name may contain a folder.
TEST_F(texture_loader_test, without_a_format_takes_the_image_as_stored) {
    data.write("a.vyreasset", "texture { file \"sub/a.dds\" }\n");
    stored_format = 71;
    EXPECT_EQ(loader.load("a.vyreasset")->desc().format, 71u);
    EXPECT_EQ(loads.at(0).path, data.path() / "sub/a.dds");
    EXPECT_EQ(loads.at(0).format, 0u);
}

TEST_F(texture_loader_test, every_load_makes_a_new_texture) {
    data.write("a.vyreasset", "texture { file \"a.dds\" }\n");
    // Both results are alive during the comparison, so different pointers really mean two textures
    // and no cache.
    EXPECT_NE(loader.load("a.vyreasset"), loader.load("a.vyreasset"));
}

// A descriptor text and a part of the message it must cause; the name serves as the test's name.
struct bad_descriptor {
    const char* name;
    const char* text;
    const char* expected;
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class texture_loader_rejects : public texture_loader_test,
                               public ::testing::WithParamInterface<bad_descriptor> {};

TEST_P(texture_loader_rejects, with_an_error_naming_the_descriptor) {
    data.write("images/x.vyreasset", GetParam().text);
    const std::string what = error_of("images/x.vyreasset");
    EXPECT_THAT(what, HasSubstr((data.path() / "images/x.vyreasset").string()));
    EXPECT_THAT(what, HasSubstr(GetParam().expected));
}

// The number in brackets is the line in the descriptor. For the missing file key it is the line
// where the block opens, which the two leading newlines move to 3; for a bad value it is the line
// of the value. "twenty" fails as an integer, while -1 is a valid integer and is refused as a
// format.
INSTANTIATE_TEST_SUITE_P(
    descriptors, texture_loader_rejects,
    ::testing::Values(
        bad_descriptor{"no_file", "\n\ntexture {\n    format 28\n}\n",
                       "(3): Key \"file\" not found in this block"},
        bad_descriptor{"no_texture_block", "image { file \"a.dds\" }\n",
                       "Key \"texture\" not found in this block"},
        bad_descriptor{"bad_format", "texture {\n file \"a.dds\"\n format twenty\n}\n",
                       "(3): Invalid integer value \"twenty\""},
        bad_descriptor{"negative_format", "texture {\n file \"a.dds\"\n format -1\n}\n",
                       "(3): Invalid format value \"-1\""},
        bad_descriptor{"syntax", "texture { file \"a.dds\"\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The factory is asked for 28 but returns a texture of format 87, so the difference shows only
// after the image is loaded. The message names the descriptor and both formats.
TEST_F(texture_loader_test, a_format_other_than_the_images_is_an_error) {
    data.write("a.vyreasset", "texture { file \"a.dds\" format 28 }\n");
    stored_format = 87;
    const std::string what = error_of("a.vyreasset");
    EXPECT_THAT(what, HasSubstr((data.path() / "a.vyreasset").string()));
    EXPECT_THAT(what, HasSubstr("The image has format 87, the descriptor asks for 28"));
}

TEST_F(texture_loader_test, a_missing_descriptor_is_the_lookup_error) {
    const std::string what = error_of("images/none.vyreasset");
    EXPECT_THAT(what, HasSubstr((data.path() / "images/none.vyreasset").string()));
    // The loader must fail on the descriptor itself, before it asks the factory for an image.
    EXPECT_TRUE(loads.empty());
}

} // namespace
} // namespace vyre::graphics::assets
