/*
 * Maps geometry classes to chunk ids and back: reading picks the class from the child chunk's id,
 * writing picks the id from the object's class. A new kind of geometry needs an entry in both
 * directions.
 */
#include "engine/scenestore/scene_geometry.h"

#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/implicit_geometry.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/type_name.h"

namespace vyre::scenestore {

std::shared_ptr<geometry> create_geometry(std::uint32_t type_id) {
    if (type_id == chunk_id("MESH")) return std::make_shared<mesh>();
    if (type_id == chunk_id("IPCT")) return std::make_shared<implicit_geometry>();
    throw exceptions::any_error("Unsupported geometry type \"" + chunk_id_to_string(type_id) + "\"");
}

// Compares the exact class, so an object of a class derived from mesh is refused rather than
// written as "MESH".
std::uint32_t geometry_type_id(const geometry& object) {
    if (typeid(object) == typeid(mesh)) return chunk_id("MESH");
    if (typeid(object) == typeid(implicit_geometry)) return chunk_id("IPCT");
    throw scenestore_exception("No type id defined for " + type_name(typeid(object)) +
                               ", in geometry");
}

std::shared_ptr<geometry> read_geometry(iff_chunk_reader& parent, read_context& context) {
    return parent.read_child(context, [&](iff_chunk_reader& chunk) {
        // If read throws, this object is released and the caller gets no half-filled geometry.
        std::shared_ptr<geometry> result = create_geometry(chunk.id());
        result->read(chunk, context);
        return result;
    });
}

void write_geometry(iff_chunk_writer& parent, const geometry& object, write_context& context) {
    // The id is worked out before begin runs, so an unsupported class throws without starting a
    // chunk.
    iff_chunk_writer chunk = parent.begin(geometry_type_id(object));
    object.write(chunk, context);
    chunk.end_chunk();
}

} // namespace vyre::scenestore
