#pragma once
// The shared drawing scene on Direct3D 11: HLSL texts, inputs found by register. Test-only.
#include <memory>

#include "tests/engine/graphics/support/draw_test_scene.h"

namespace vyre::graphics::dx::testing {

extern const char* const sampling_ps;
extern const char* const geometry_vs;
extern const char* const geometry_ps;

std::unique_ptr<graphics::testing::draw_scene> make_draw_scene(device& owner);

} // namespace vyre::graphics::dx::testing
