/*
 * Stores a shape as a flat run of child chunks and reads them back in whatever order they come.
 * Materials pass through as indices into the scene's table in the context, so that table must be
 * filled before an MTRL chunk is read and must hold each own material before write runs.
 */
#include "engine/scenestore/implicit_geometry.h"

#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

namespace {

// A missing table acts as an empty one: index 0 still gives no material, and any other index
// raises instead of dereferencing null.
const material_table& scene_materials(const material_table* table) {
    static const material_table none;
    return table != nullptr ? *table : none;
}

} // namespace

void implicit_geometry::collect_materials(material_table& table) const {
    for (const std::shared_ptr<material>& m : m_materials.materials()) {
        table.add(m);
    }
}

void implicit_geometry::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        switch (child.id()) {
        case chunk_id("TYPE"):
            child.read_string(m_type);
            break;
        case chunk_id("MTRL"):
            // add refuses a material already held, so two MTRL chunks with the same index raise
            // any_error, index 0 included.
            m_materials.add(scene_materials(context.materials).at(child.read_u32()));
            break;
        case chunk_id("PARN"): {
            auto node = std::make_shared<parameter_node>();
            // The node is filled before it is inserted, so one that raises while being read never
            // enters the collection.
            node->read(child, context);
            m_parameters.insert(std::move(node));
            break;
        }
        default:
            break;
        }
    });
}

void implicit_geometry::write(iff_chunk_writer& chunk, write_context& context) const {
    iff_chunk_writer type = chunk.begin(chunk_id("TYPE"));
    type.write_string(m_type);
    type.end_chunk();
    for (const std::shared_ptr<parameter_node>& node : m_parameters) {
        iff_chunk_writer parn = chunk.begin(chunk_id("PARN"));
        node->write(parn, context);
        parn.end_chunk();
    }
    for (const std::shared_ptr<material>& m : m_materials.materials()) {
        iff_chunk_writer mtrl = chunk.begin(chunk_id("MTRL"));
        mtrl.write_u32(scene_materials(context.materials).index_of(m));
        mtrl.end_chunk();
    }
}

} // namespace vyre::scenestore
