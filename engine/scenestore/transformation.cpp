/*
 * Connects the chunk ids of a stored scene with the transformation classes, and gives the base
 * class its default behaviour. Reading goes from the id of the next chunk to a new object, which
 * then fills itself from that chunk. Writing goes from the object's run-time class back to the id.
 * Both directions search the same table, so a class needs one entry there to be stored and loaded.
 */
#include "engine/scenestore/transformation.h"

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/transformation_kinds.h"
#include "engine/scenestore/type_name.h"

namespace vyre::scenestore {

// Fallback that builds the whole matrix and multiplies; a kind with a cheaper way to do the same
// product overrides it.
void transformation::multiply_right(math::matrix4& m, float time) const { m = m * matrix_at(time); }

void transformation::multiply_left(math::matrix4& m, float time) const { m = matrix_at(time) * m; }

// Keeps the object as it is; kinds that can recognise an identity override this.
std::shared_ptr<transformation> transformation::simplify(const std::shared_ptr<transformation>& self) {
    return self;
}

namespace {

struct kind_entry {
    std::uint32_t id;
    std::type_index type;
    std::function<std::shared_ptr<transformation>()> create;
};

// The array reference accepts only four-character literals, the fifth char being the terminator.
template <typename Kind>
kind_entry kind(const char (&id)[5]) {
    return {chunk_id(id), std::type_index(typeid(Kind)), [] { return std::make_shared<Kind>(); }};
}

const std::vector<kind_entry>& kinds() {
    // Built on the first call, so it doesn't depend on the initialisation order of other statics.
    static const std::vector<kind_entry> table = {
        kind<transformation_sequence>("TSEQ"), kind<rotation_quaternion>("RQTN"),
        kind<translation>("TRAN"),             kind<scaling>("SCAL"),
        kind<constant_matrix_transformation>("CMTN"), kind<oriented_scaling>("OSCL"),
        kind<rotation>("ROTA"),                kind<matrix_scaling>("MSCL"),
    };
    return table;
}

} // namespace

std::shared_ptr<transformation> create_transformation(std::uint32_t type_id) {
    for (const kind_entry& entry : kinds()) {
        if (entry.id == type_id) {
            return entry.create();
        }
    }
    throw exceptions::any_error("Unsupported transformation type \"" +
                                chunk_id_to_string(type_id) + "\"");
}

std::uint32_t transformation_type_id(const transformation& object) {
    // The class is polymorphic, so typeid yields the run-time class. The match is exact: a class
    // derived from a listed one has no id.
    const std::type_index type(typeid(object));
    for (const kind_entry& entry : kinds()) {
        if (entry.type == type) {
            return entry.id;
        }
    }
    throw exceptions::any_error("No type id defined for " + type_name(typeid(object)) +
                                ", in transformation");
}

std::shared_ptr<transformation> read_transformation(iff_chunk_reader& parent,
                                                    read_context& context) {
    return parent.read_child(context, [&](iff_chunk_reader& chunk) {
        // The chunk's id picks the class, then the same chunk's body fills the new object.
        std::shared_ptr<transformation> result = create_transformation(chunk.id());
        result->read(chunk, context);
        return result;
    });
}

void write_transformation(iff_chunk_writer& parent, const transformation& object,
                          write_context& context) {
    // Looked up before the chunk is begun, so an object without an id throws with nothing opened
    // in the parent.
    const std::uint32_t id = transformation_type_id(object);
    iff_chunk_writer chunk = parent.begin(id);
    object.write(chunk, context);
    chunk.end_chunk();
}

} // namespace vyre::scenestore
