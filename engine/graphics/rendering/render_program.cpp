/*
 * Makes the colour pass's shading program and fills its binding ring. A sample set of inputs (a
 * camera block, the light sources, the first item's inputs) decides what the program is built
 * from, and the same three sources in the same order are then bound for each item. Every table
 * holds 2N entries for N items, written while bind_every_ring_slot steps through the ring. Entry
 * numbers follow the order of the scene's groups and items, so that order and the item count must
 * be final before this runs.
 */
#include "engine/graphics/rendering/render_program.h"

#include "engine/core/globals.h"
#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/rendering/built_in_programs.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/scene_draws.h"
#include "engine/graphics/rendering/vertex_packing.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/shading_program.h"

namespace vyre::graphics::rendering {
namespace {

constexpr std::uint32_t render_binding_kind = 9;

// Groups may be empty, so the search passes over them; the inputs of the item found stand in for
// those of all items when the program is made.
const geometry& first_item(const scene& drawn) {
    for (const auto& group : drawn.groups()) {
        if (!group->items().empty()) return *group->items().front();
    }
    throw graphics_error("The render program needs a scene with at least one greeble");
}

void bind_render_entries(device& owner, const render_program& made, scene& drawn,
                         native_parameter_binding_table table) {
    const camera_collection& view = drawn.view();
    const shader_input_source_collection& light_sources = drawn.lights().light_sources();
    const native_shading_program program = made.program->native();
    const int items = drawn.item_count();
    for (const int pass : {0, 1}) {
        int i = 0;
        for (const auto& group : drawn.groups()) {
            // With 10 items, item 3 gets entry 3 with block 1 and entry 13 with block 2, or with
            // block 3 if its group is the reference group.
            const int block = pass == 0 ? 1 : (group->is_reference() ? 3 : 2);
            for (const auto& item : group->items()) {
                const shader_input_source_collection* inputs[] = {
                    &view.camera_block(block), &light_sources, &item->render_inputs()};
                owner.bind_parameters(table, inputs, program, pass * items + i);
                // Counts on across groups, so an item keeps one number in both passes.
                ++i;
            }
        }
    }
}

} // namespace

render_program::render_program() = default;
render_program::~render_program() = default;

std::unique_ptr<render_program> make_render_program(const globals& registry,
                                                    symbol_table& symbols, device& owner,
                                                    scene& drawn) {
    auto made = std::make_unique<render_program>();
    made->layout_desc = scene_vertex_layout(symbols);
    const shader_input_source_collection* sample[] = {&drawn.view().camera_block(1),
                                                      &drawn.lights().light_sources(),
                                                      &first_item(drawn).render_inputs()};
    made->inputs = merge_shader_inputs(sample);
    made->program = make_built_in_program(owner, render_program_texts(drawn.platform()),
                                          *made->inputs, made->layout_desc, true, true, false);
    made->layout = owner.resource_factory()->create_input_layout(made->layout_desc,
                                                                 made->program->vertex()->native());
    made->bindings = std::make_unique<parameter_binding_ring>(
        registry, owner, static_cast<std::uint32_t>(2 * drawn.item_count()), render_binding_kind,
        made->program->native());
    // Comes last because the callback reads the finished program and writes tables of the ring
    // created just above.
    bind_every_ring_slot(owner, *made->bindings, drawn, [&](native_parameter_binding_table table) {
        bind_render_entries(owner, *made, drawn, table);
    });
    return made;
}

} // namespace vyre::graphics::rendering
