#pragma once
// The draw-call test's scene: a camera looking straight down on groups of greeble carrier
// grids, one light, and one group head per level that becomes visible at its own time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scenestore/scene.h"
#include "engine/ui/timeline_stage.h"

namespace vyre::scenestore {

struct greeble_scene_config {
    // One head per group; the heads become visible at times 1, 2, 3, ...
    std::uint32_t groups = 5;
    // Quads of each head's carrier grid (all of a group's greebles).
    std::uint32_t quads_per_group = 256;
    std::uint32_t seed = 1;
    // One quad count per group, in sort order; when set, it replaces groups x quads_per_group.
    std::vector<std::uint32_t> group_quads;
    // The stage that plays the scene: the generator refuses a scene it would drop or could
    // not hold (see check_greeble_scene).
    std::optional<ui::timeline_stage> stage;
    // The group whose head is named "step13_131072", whose carrier gives the camera blocks
    // their reference matrix.
    std::optional<std::uint32_t> reference_group;
    // The greeble generator loops forever on 0 boxes a row and cannot draw from an empty
    // range, so 1 <= min < max.
    std::int32_t min_sub_box_count = 1;
    std::int32_t max_sub_box_count = 4;
    // Called after each group is made, with the groups made so far and their number.
    std::function<void(std::uint32_t made, std::uint32_t groups)> progress;
};

// What the generated scene holds, as a file walker can count it.
struct greeble_scene_counts {
    std::uint32_t items = 0;
    std::uint32_t geometries = 0;
    std::uint32_t materials = 0;
    std::uint64_t quads = 0;
};

// One group as the draw-call scene sorts it.
struct generated_group {
    std::string head_path;
    // The time of the head's first visible sample.
    float sort_key = 0;
    std::uint32_t greebles = 0;
};

struct generated_scene {
    std::shared_ptr<scene> content;
    greeble_scene_counts counts;
    // The camera's dotted path, which the timeline names.
    std::string camera_path;
    std::string light_path;
    // In sort order.
    std::vector<generated_group> groups;
};

// What generating and writing a scene costs, worked out from the configuration alone so a
// tool can refuse a scene before it starts on it. Both figures are upper bounds.
struct greeble_scene_estimate {
    std::uint64_t file_bytes = 0;
    std::uint64_t memory_bytes = 0;
};

// The quad count of every group, in sort order.
std::vector<std::uint32_t> group_quad_counts(const greeble_scene_config& config);

// Raises any_error naming the limit for a scene without groups or with an empty group, a
// sub-box range the greeble generator cannot use, a reference group that does not exist,
// and, with a stage: a Size or Length not above 0, a group of more quads than the Size (the
// draw-call scene drops it), more than 2 x Size greebles in all (its memory is sized for
// that), or fewer than Length / 320 + 2 groups (the load would stop growing before the
// stage ends).
void check_greeble_scene(const greeble_scene_config& config);

greeble_scene_estimate estimate_greeble_scene(const greeble_scene_config& config);

// Checks the configuration first (check_greeble_scene).
generated_scene generate_greeble_scene(const greeble_scene_config& config);

} // namespace vyre::scenestore
