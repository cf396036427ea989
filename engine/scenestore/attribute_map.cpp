/*
 * Reads and writes the body of an attribute map and ties the four type ids to the map classes. A
 * body is a count, then all element numbers, then all values as plain floats. create_map and
 * type_id_of are the two directions of one table, so a value type added to one must be added to
 * the other, or maps of it could be created but not identified, or the reverse.
 */
#include "engine/scenestore/attribute_map.h"

#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/type_name.h"

namespace vyre::scenestore {

namespace detail {

std::pair<std::vector<std::uint32_t>, std::vector<float>> read_attribute_body(
    iff_chunk_reader& chunk, std::size_t floats_per_value) {
    // Held in 64 bits so the size computed below cannot wrap: 4294967295 entries of four floats
    // need about 86 GB, far beyond 32 bits.
    const std::uint64_t n = chunk.read_u32();
    if (n == 0) {
        return {};
    }
    // The whole body must fit before anything is allocated: n comes from the file.
    chunk.require(n * 4 * (1 + floats_per_value));
    std::vector<std::uint32_t> numbers = chunk.read_u32_array(n);
    std::vector<float> values = chunk.read_f32_array(n * floats_per_value);
    return {std::move(numbers), std::move(values)};
}

// The values must hold the same number of floats for each element number, as only the count is
// stored and the reader derives the rest. Two entries of three floats make 4 + 8 + 24 = 36 bytes.
void write_attribute_body(iff_chunk_writer& chunk, const std::vector<std::uint32_t>& numbers,
                          const std::vector<float>& values) {
    chunk.write_u32(static_cast<std::uint32_t>(numbers.size()));
    for (std::uint32_t number : numbers) chunk.write_u32(number);
    for (float value : values) chunk.write_f32(value);
}

void throw_unnumbered_element() {
    throw scenestore_exception("Attribute map entry for an element the mesh does not hold");
}

} // namespace detail

namespace {

using float2 = math::vector<float, 2>;
using float3 = math::vector<float, 3>;
using float4 = math::vector<float, 4>;

template <typename E>
std::shared_ptr<attribute_map_base<E>> create_map(std::uint32_t type_id) {
    switch (type_id) {
    case chunk_id("FLT1"): return std::make_shared<attribute_map<E, float>>();
    case chunk_id("FLT2"): return std::make_shared<attribute_map<E, float2>>();
    case chunk_id("FLT3"): return std::make_shared<attribute_map<E, float3>>();
    case chunk_id("FLT4"): return std::make_shared<attribute_map<E, float4>>();
    default:
        throw exceptions::any_error("Unsupported attribute map type \"" +
                                    chunk_id_to_string(type_id) + "\"");
    }
}

// The value types differ, so the order of the casts does not matter. A map of another value type
// throws, naming its runtime class.
template <typename E>
std::uint32_t type_id_of(const attribute_map_base<E>& map) {
    if (dynamic_cast<const attribute_map<E, float>*>(&map)) return chunk_id("FLT1");
    if (dynamic_cast<const attribute_map<E, float2>*>(&map)) return chunk_id("FLT2");
    if (dynamic_cast<const attribute_map<E, float3>*>(&map)) return chunk_id("FLT3");
    if (dynamic_cast<const attribute_map<E, float4>*>(&map)) return chunk_id("FLT4");
    throw exceptions::any_error("No type id defined for " + type_name(typeid(map)) +
                                ", in attribute_map_base");
}

} // namespace

// The templates above are local to this file, so each element kind needs its own pair of plain
// functions, one to create a map and one to identify it.
std::shared_ptr<attribute_map_base<point*>> create_point_attribute_map(std::uint32_t type_id) {
    return create_map<point*>(type_id);
}
std::shared_ptr<attribute_map_base<corner*>> create_corner_attribute_map(std::uint32_t type_id) {
    return create_map<corner*>(type_id);
}
std::shared_ptr<attribute_map_base<polygon*>> create_polygon_attribute_map(std::uint32_t type_id) {
    return create_map<polygon*>(type_id);
}

std::uint32_t attribute_map_type_id(const attribute_map_base<point*>& map) { return type_id_of(map); }
std::uint32_t attribute_map_type_id(const attribute_map_base<corner*>& map) { return type_id_of(map); }
std::uint32_t attribute_map_type_id(const attribute_map_base<polygon*>& map) { return type_id_of(map); }

} // namespace vyre::scenestore
