/*
 * Maps four-character chunk ids to value source classes in both directions and uses the mapping to
 * store sources as chunks. One static table feeds two lookup maps, one keyed by id for reading and
 * one keyed by run-time type for writing. Reading finds the creator for a chunk's id, makes a
 * default source and lets it read the body; a source made of other sources comes back here for its
 * parts, so calls nest. The read context carries the nesting depth and the error path through
 * those calls. Writing goes the other way: type to id, then a chunk around whatever the source
 * writes.
 */
#include "engine/scenestore/value_source_io.h"

#include <functional>
#include <vector>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/exceptions.h"
#include "engine/core/math_vector.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/cubic_bezier_sequence_value_source.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/item_collection_value_source.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/type_name.h"
#include "engine/scenestore/uniform_wavelet_sample_sequence_value_source.h"
#include "engine/scenestore/vector_value_source.h"

namespace vyre::scenestore {

namespace {

using creator = std::function<std::shared_ptr<animatable_value_source_base>()>;

struct type_entry {
    std::uint32_t id;
    std::type_index type;
    creator create;
};

// The array reference accepts only literals of four characters plus the terminating NUL, so an id
// of another length does not compile. Source must be default constructible, since reading fills in
// an object that already exists.
template <typename Source>
type_entry entry(const char (&id)[5]) {
    return {chunk_id(id), std::type_index(typeid(Source)),
            [] { return std::make_shared<Source>(); }};
}

template <typename T, std::size_t N>
using vec = math::vector<T, N>;

// Every class that has a type id. Exact run-time types are matched (no class here derives
// from another), so the order of the rows does not matter.
const std::vector<type_entry>& type_table() {
    // Built on the first call and constant from then on. by_id() keeps pointers to these elements,
    // which stay valid because the vector never grows or moves afterwards.
    static const std::vector<type_entry> table = {
        entry<constant_value_source<bool>>("COB1"),
        entry<constant_value_source<int>>("COI1"),
        entry<constant_value_source<vec<int, 2>>>("COI2"),
        entry<constant_value_source<vec<int, 3>>>("COI3"),
        entry<constant_value_source<vec<int, 4>>>("COI4"),
        entry<constant_value_source<unsigned int>>("COU1"),
        entry<constant_value_source<float>>("COF1"),
        entry<constant_value_source<vec<float, 2>>>("COF2"),
        entry<constant_value_source<vec<float, 3>>>("COF3"),
        entry<constant_value_source<vec<float, 4>>>("COF4"),
        entry<constant_value_source<std::string>>("COST"),
        entry<non_uniform_sample_sequence_value_source<bool>>("NSB1"),
        entry<non_uniform_sample_sequence_value_source<int>>("NSI1"),
        entry<non_uniform_sample_sequence_value_source<unsigned int>>("NSU1"),
        entry<non_uniform_sample_sequence_value_source<float>>("NSF1"),
        entry<non_uniform_linear_sample_sequence_value_source<float>>("LSF1"),
        entry<cubic_bezier_sequence_value_source<float>>("CBF1"),
        entry<uniform_wavelet_sample_sequence_value_source<math::wavelet::cubic_traits, float>>(
            "UCWF"),
        entry<vector_value_source<bool, 2>>("VEB2"),
        entry<vector_value_source<bool, 3>>("VEB3"),
        entry<vector_value_source<bool, 4>>("VEB4"),
        entry<vector_value_source<int, 2>>("VEI2"),
        entry<vector_value_source<int, 3>>("VEI3"),
        entry<vector_value_source<int, 4>>("VEI4"),
        entry<vector_value_source<unsigned int, 2>>("VEU2"),
        entry<vector_value_source<unsigned int, 3>>("VEU3"),
        entry<vector_value_source<unsigned int, 4>>("VEU4"),
        entry<vector_value_source<float, 2>>("VEF2"),
        entry<vector_value_source<float, 3>>("VEF3"),
        entry<vector_value_source<float, 4>>("VEF4"),
        entry<item_collection_value_source>("ICOL"),
    };
    return table;
}

const std::unordered_map<std::uint32_t, const type_entry*>& by_id() {
    static const auto map = [] {
        std::unordered_map<std::uint32_t, const type_entry*> result;
        // emplace keeps the first row of an id. Ids must therefore be unique: a second row with
        // the same id would still be used for writing, but its chunks would be read back as the
        // first row's class.
        for (const type_entry& e : type_table()) result.emplace(e.id, &e);
        return result;
    }();
    return map;
}

// Keyed by exact type, so a class listed under two ids would be written with the first one, while
// both would still be readable.
const std::unordered_map<std::type_index, std::uint32_t>& by_type() {
    static const auto map = [] {
        std::unordered_map<std::type_index, std::uint32_t> result;
        for (const type_entry& e : type_table()) result.emplace(e.type, e.id);
        return result;
    }();
    return map;
}

// Counts the source reads in progress, so that only the outermost adds the path of the
// open chunks to an error.
class nesting_guard {
public:
    // The depth is tested in the initialiser list, before the body raises it. For a VEF2 holding
    // two COF1 chunks, the outer call sees 0 and is outermost; the calls for the components see 1
    // and are not.
    explicit nesting_guard(read_context& context)
        : m_context(context), m_outermost(context.source_nesting == 0) {
        ++m_context.source_nesting;
    }
    ~nesting_guard() { --m_context.source_nesting; }
    nesting_guard(const nesting_guard&) = delete;
    nesting_guard& operator=(const nesting_guard&) = delete;
    bool outermost() const { return m_outermost; }

private:
    read_context& m_context;
    bool m_outermost;
};

} // namespace

std::shared_ptr<animatable_value_source_base> create_animatable_value_source(std::uint32_t type_id) {
    const auto found = by_id().find(type_id);
    if (found == by_id().end()) {
        throw exceptions::any_error("Unsupported animatable value source type \"" +
                                    chunk_id_to_string(type_id) + "\"");
    }
    return found->second->create();
}

std::uint32_t animatable_value_source_type_id(
    const std::shared_ptr<animatable_value_source_base>& source) {
    if (!source) {
        throw exceptions::any_error("No type id defined for null value source, in "
                                    "animatable_value_source_base");
    }
    // typeid of a reference to a polymorphic object yields its run-time class, not the base named
    // here. That class is the key the table rows were entered under.
    const animatable_value_source_base& object = *source;
    const auto found = by_type().find(std::type_index(typeid(object)));
    if (found == by_type().end()) {
        throw exceptions::any_error("No type id defined for " + type_name(typeid(object)) +
                                    ", in animatable_value_source_base");
    }
    return found->second;
}

std::shared_ptr<animatable_value_source_base> read_animatable_value_source(
    iff_chunk_reader& parent, read_context& context) {
    // Declared outside the try block so that it is still alive in the handlers below, and the
    // depth drops again on every way out, by return or by exception.
    const nesting_guard nesting(context);
    try {
        return parent.read_child(context, [&](iff_chunk_reader& chunk) {
            std::shared_ptr<animatable_value_source_base> source =
                create_animatable_value_source(chunk.id());
            // For a vector source this call leads back into read_animatable_value_source() with
            // `chunk` as the parent, which is how the depth rises above 0.
            source->read(chunk, context);
            return source;
        });
    } catch (exceptions::contextual_exception& error) {
        // Inner calls pass the error on untouched. If they added the path too, an error three
        // sources deep would carry it three times.
        if (nesting.outermost()) {
            add_chunk_path_context(error, context);
        }
        // Rethrows the same object, which was caught by reference, so the added path travels with
        // it and its concrete type is kept.
        throw;
    } catch (...) {
        // No context to carry the path: forget it, so that no later error picks it up.
        if (nesting.outermost()) {
            context.error_path.reset();
        }
        throw;
    }
}

void write_animatable_value_source(iff_chunk_writer& parent,
                                   const std::shared_ptr<animatable_value_source_base>& source,
                                   write_context& context) {
    // Looked up before the chunk is begun: a null source or a class without an id throws while the
    // parent has had nothing written to it by this call.
    const std::uint32_t id = animatable_value_source_type_id(source);
    iff_chunk_writer chunk = parent.begin(id);
    try {
        source->write(chunk, context);
    } catch (...) {
        // Ended here rather than in a destructor: ending can throw too, and then the
        // original error is the one worth reporting.
        try {
            chunk.end_chunk();
        } catch (...) {
        }
        // The inner handler is finished by now, so this rethrows the error from write(), not one
        // from end_chunk().
        throw;
    }
    // Outside the try block, so a failure to end the chunk goes straight to the caller instead of
    // causing a second attempt to end it.
    chunk.end_chunk();
}

} // namespace vyre::scenestore
