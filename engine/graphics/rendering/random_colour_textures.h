#pragma once
// The 1000 single-colour 2x2 textures that tint the greebles, so that neighbouring draws
// bind different textures. The colours come from a Mersenne Twister of their own, seeded
// 5489, and are the same on every run and platform: warm tints, red > green > blue.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vyre::graphics {
class device;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

inline constexpr std::size_t random_colour_count = 1000;

struct rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const rgba8&, const rgba8&) = default;
};

using random_colour_table = std::array<rgba8, random_colour_count>;
using random_colour_textures = std::array<std::shared_ptr<texture>, random_colour_count>;

// Slot i: a = random_index(128), b = random_index(16), c = random_index(8), drawn in that
// order; colour (a + 128, a + b + 105, a + b + c + 71, 255).
random_colour_table make_random_colours();

// One RGBA8 texture per slot, created one after another in slot order.
random_colour_textures create_random_colour_textures(device& owner);

} // namespace vyre::graphics::rendering
