#pragma once
// The "render" program of the colour pass with its per-item bindings: entry i binds item i
// with the view's first camera block, entry N + i with its second block, or its third for
// the items of the reference group (N items in all).
#include <memory>

#include "engine/graphics/input_layout_desc.h"

namespace vyre {
class globals;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {
class device;
class input_layout;
class parameter_binding_ring;
class shader_input_source_collection;
class shading_program;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class scene;

struct render_program {
    render_program();
    ~render_program();
    render_program(const render_program&) = delete;
    render_program& operator=(const render_program&) = delete;

    // The inputs the program was made from: the first camera block, the light sources and
    // the first item's render inputs, merged. Kept as long as the program.
    std::unique_ptr<shader_input_source_collection> inputs;
    input_layout_desc layout_desc;
    std::shared_ptr<shading_program> program;
    input_layout* layout = nullptr;
    std::unique_ptr<parameter_binding_ring> bindings;
};

// Needs the scene uploaded with its view and lights. Binds every ring slot once.
std::unique_ptr<render_program> make_render_program(const globals& registry,
                                                    symbol_table& symbols, device& owner,
                                                    scene& drawn);

} // namespace vyre::graphics::rendering
