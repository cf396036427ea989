#include "engine/graphics/shader_pair.h"

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

std::shared_ptr<shading_program> shader_pair::make_program(
    const shader_input_source_collection& inputs, const input_layout_desc& layout,
    bool colour_target, bool depth_buffer, bool alpha_blend) const {
    if (owner == nullptr) {
        throw VYRE_GRAPHICS_ERROR("owner != nullptr", "shader pair without a device");
    }
    return std::make_shared<shading_program>(*owner, vertex, pixel, inputs, layout,
                                             colour_target, depth_buffer, alpha_blend);
}

} // namespace vyre::graphics
