#pragma once
// The draw-call test's scene: a camera looking straight down on groups of greeble carrier
// grids, one light, and one group head per level that becomes visible at its own time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scenestore/scene.h"

namespace vyre::scenestore {

struct greeble_scene_config {
    // One head per group; the heads become visible at times 1, 2, 3, ...
    std::uint32_t groups = 5;
    // Quads of each head's carrier grid (all of a group's greebles).
    std::uint32_t quads_per_group = 256;
    std::uint32_t seed = 1;
};

// What the generated scene holds, as a file walker can count it.
struct greeble_scene_counts {
    std::uint32_t items = 0;
    std::uint32_t geometries = 0;
    std::uint32_t materials = 0;
    std::uint64_t quads = 0;
};

struct generated_scene {
    std::shared_ptr<scene> content;
    greeble_scene_counts counts;
    // The camera's dotted path, which the timeline names.
    std::string camera_path;
};

generated_scene generate_greeble_scene(const greeble_scene_config& config);

} // namespace vyre::scenestore
