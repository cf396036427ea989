#include "engine/graphics/shading_program.h"

#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

namespace {

native_vertex_shader required(const std::shared_ptr<vertex_shader>& vertex) {
    if (!vertex) {
        throw VYRE_GRAPHICS_ERROR("vertex != nullptr", "shading program without a vertex shader");
    }
    return vertex->native();
}

} // namespace

shading_program::shading_program(device& owner, std::shared_ptr<vertex_shader> vertex,
                                 std::shared_ptr<pixel_shader> pixel,
                                 const shader_input_source_collection& inputs,
                                 const input_layout_desc& layout, bool colour_target,
                                 bool depth_buffer, bool alpha_blend)
    : m_device(&owner),
      m_native(owner.create_shading_program(required(vertex),
                                            pixel ? pixel->native() : native_pixel_shader{},
                                            inputs, layout, colour_target, depth_buffer,
                                            alpha_blend)),
      m_vertex(std::move(vertex)),
      m_pixel(std::move(pixel)) {}

shading_program::~shading_program() { m_device->destroy_shading_program(m_native); }

} // namespace vyre::graphics
