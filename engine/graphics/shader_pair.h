#pragma once
// The two stages from which a renderer makes its programs.
#include <memory>

#include "engine/graphics/shading_program.h"
#include "engine/graphics/typed_shader.h"

namespace vyre::graphics {

class device;
class shader_input_source_collection;
struct input_layout_desc;

struct shader_pair {
    device* owner = nullptr;
    std::shared_ptr<pixel_shader> pixel;
    std::shared_ptr<vertex_shader> vertex;

    // Throws graphics_error without a device.
    std::shared_ptr<shading_program> make_program(const shader_input_source_collection& inputs,
                                                  const input_layout_desc& layout,
                                                  bool colour_target, bool depth_buffer,
                                                  bool alpha_blend) const;
};

} // namespace vyre::graphics
