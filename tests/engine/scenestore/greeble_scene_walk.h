#pragma once
// The greeble scene as the draw-call scene builder sees it: its root's children walked the
// same way, with every property the builder and the parameter bridge rely on checked on
// the way. Shared by the generator's tests and the data set's read-back tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math_matrix.h"
#include "engine/scenestore/scene.h"

namespace vyre::scenestore::testing {

struct walked_group {
    std::string head_path;
    // The time of the head's first visible sample; -1 when there is none.
    float sort_key = -1;
    // Quad faces of the greeble carriers below the head.
    std::uint64_t greebles = 0;
    // The head is named "step13_131072".
    bool reference = false;
    // The time-0 local-to-world matrix of the last carrier walked in the group.
    math::matrix4 last_carrier_matrix;
};

struct walked_scene {
    std::vector<std::string> camera_paths;
    std::vector<std::string> light_paths;
    std::vector<walked_group> groups;  // in walk order
    // Greebles outside every group, which would land in the default group.
    std::uint64_t ungrouped_greebles = 0;
};

// Fails the running test (EXPECT) where the scene breaks what the builder relies on:
// camera nodes and their value types, a light with "color" whose matrix inverts, heads
// with a step sequence, carriers that are complete quad grids growing along +y with every
// point and corner mapped, the ten greeble keys with 1 <= min < max sub-boxes, and item
// values of types the parameter bridge mirrors.
walked_scene walk_greeble_scene(const scene& s);

} // namespace vyre::scenestore::testing
