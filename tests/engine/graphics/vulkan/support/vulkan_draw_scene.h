#pragma once
// The shared drawing scene on Vulkan: GLSL texts, descriptor sets named by kind words.
// Test-only.
#include <memory>

#include "tests/engine/graphics/support/draw_test_scene.h"

namespace vyre::graphics::vulkan::testing {

using graphics::testing::draw_scene;
using graphics::testing::four_colour_pixels;
using graphics::testing::four_colour_texels;
using graphics::testing::geometry_constants;

// Full-screen triangle from vertex ids, entry "VS".
extern const char* const fullscreen_vs;
// Samples set 0, binding 0 at level 0; entry "PS".
extern const char* const sampling_ps;
// A unit quad placed by set 1's rectangle, entry "VS"; the fragment samples set 2 and
// multiplies by set 1's tint, entry "PS".
extern const char* const geometry_vs;
extern const char* const geometry_ps;

std::unique_ptr<draw_scene> make_draw_scene(device& owner);

} // namespace vyre::graphics::vulkan::testing
