/*
 * Pins the generated table of random colours and the small textures made from it. Sample slots, a
 * hash over the whole table and a range check guard the same values in different ways, so a
 * failure shows whether single colours, the order or the tint changed. The last test reads the
 * recording device's log to see how the textures were created.
 */
#include "engine/graphics/rendering/random_colour_textures.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/graphics/texture.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

struct golden_colour {
    std::size_t slot;
    rgba8 colour;
};

TEST(random_colours, match_the_golden_slots) {
    const random_colour_table colours = make_random_colours();
    const golden_colour golden[] = {{0, {220, 203, 175, 255}},
                                    {1, {249, 238, 211, 255}},
                                    {2, {133, 111, 79, 255}},
                                    {3, {171, 151, 122, 255}},
                                    {4, {196, 183, 156, 255}},
                                    {999, {198, 179, 145, 255}}};
    for (const auto& [slot, colour] : golden) {
        EXPECT_EQ(colours[slot], colour) << "slot " << slot;
    }
}

// FNV-1a over the R, G, B, A bytes of the slots in order, pinned from this table (the
// golden slots above agree with it).
TEST(random_colours, hash_to_the_golden_table) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The order of slots and of channels matters: each step mixes a byte into the running hash, so
    // swapped bytes change the result. The multiplication wraps at 64 bits, which is well defined
    // for unsigned values.
    for (const rgba8& colour : make_random_colours()) {
        for (const std::uint8_t byte : {colour.r, colour.g, colour.b, colour.a}) {
            hash = (hash ^ byte) * 0x100000001b3ULL;
        }
    }
    EXPECT_EQ(hash, 0x63accd14f8a14b0dULL);
}

TEST(random_colours, are_warm_tints) {
    for (const rgba8& colour : make_random_colours()) {
        EXPECT_GE(colour.r, 128);
        EXPECT_GE(colour.r - colour.g, 8);
        // The bytes are promoted to int, so a wrong order gives a negative difference and fails.
        // Slot 1 meets this bound exactly: 238 - 211 = 27.
        EXPECT_GE(colour.g - colour.b, 27);
        EXPECT_LE(colour.b, 220);
        EXPECT_EQ(colour.a, 255);
    }
}

TEST(random_colour_textures, are_2x2_rgba_shader_resources_with_initial_data) {
    testing::recording_device device;
    const random_colour_textures textures = create_random_colour_textures(device);
    const auto created = device.log.named("create_texture");
    ASSERT_EQ(created.size(), random_colour_count);
    // Only the part before the arrow is compared, so whatever the log writes after it does not
    // matter.
    EXPECT_EQ(created.front().arguments.substr(0, created.front().arguments.find(" ->")),
              "2 2 0 1 1 28 1 0 0 8 0 data");
    for (const auto& texture : textures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->desc().format, 28u);
    }
}

} // namespace
} // namespace vyre::graphics::rendering
