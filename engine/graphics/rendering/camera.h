#pragma once
// One camera of the scene, as the scene builder reads it from a camera item. The distances,
// the angle and the fog stay bound to their scene-store sources, so animated values follow
// the timeline; the field-of-view type and the free-camera flag are read once.
#include <memory>

#include "engine/core/math_vector.h"
#include "engine/core/symbol.h"
#include "engine/graphics/rendering/coordinate_frame_from_transformation.h"
#include "engine/graphics/shader_parameter.h"

namespace vyre::graphics::rendering {

struct camera {
    parameter<float> near_clip_distance;
    parameter<float> far_clip_distance;
    // Radians.
    parameter<float> field_of_view_angle;
    // 1: the angle spans the width; anything else: the height.
    int field_of_view_type;
    std::shared_ptr<coordinate_frame_from_transformation> frame;
    parameter<float> fog_begin_distance;
    parameter<float> fog_end_distance;
    parameter<math::vector<float, 3>> fog_color;
    bool is_free_camera;
    // The camera item's dotted path.
    symbol name;
};

} // namespace vyre::graphics::rendering
