/*
 * Builds the pixel-to-clip matrix in row form and transposes it last, so the direction of y and
 * the memory order are decided separately.
 */
#include "engine/graphics/tools/reference_to_clip.h"

namespace vyre::graphics::tools {

bool transposes_shader_matrices(platform target) {
    return target == platform::vulkan || target == platform::plain_glsl ||
           target == platform::hud_only;
}

math::matrix4 reference_to_clip(float width, float height, float y_offset, platform target) {
    const bool y_down = target == platform::vulkan;
    const float sy = (y_down ? 2.0f : -2.0f) / height;
    // With height 720 and no offset, y = 720 gives -2 + 1 = -1, the bottom; on Vulkan 2 - 1 = 1,
    // also the bottom.
    const float ty = y_down ? 2.0f * y_offset / height - 1.0f : 1.0f - 2.0f * y_offset / height;
    const math::matrix4 rows{{{2.0f / width, 0.0f, 0.0f, -1.0f},
                              {0.0f, sy, 0.0f, ty},
                              {0.0f, 0.0f, -1.0f, 0.0f},
                              {0.0f, 0.0f, 0.0f, 1.0f}}};
    return transposes_shader_matrices(target) ? math::transpose(rows) : rows;
}

} // namespace vyre::graphics::tools
