/*
 * Packs each run of eight floats into 16 bytes, lowest byte first, and copies the leading position
 * bytes into a second, tighter stream. The layout function names the same fields in the order the
 * packing loop writes them, so a change to one has to be matched in the other.
 */
#include "engine/graphics/rendering/vertex_packing.h"

#include <algorithm>

#include "engine/core/half_conversion_tables.h"
#include "engine/core/pack_normals.h"
#include "engine/graphics/input_layout_desc.h"

namespace vyre::graphics::rendering {
namespace {

// Built on the first call and shared afterwards; C++ makes that first initialisation thread-safe.
const math::half_conversion_tables& halves() {
    static const math::half_conversion_tables tables;
    return tables;
}

// Returns the address after the bytes written, so that consecutive calls lay fields end to end.
std::uint8_t* put_half(std::uint8_t* out, float value) {
    const std::uint16_t half = halves().to_half(value);
    out[0] = static_cast<std::uint8_t>(half);
    out[1] = static_cast<std::uint8_t>(half >> 8);
    return out + 2;
}

std::uint8_t* put_word(std::uint8_t* out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
    return out + 4;
}

} // namespace

input_layout_desc scene_vertex_layout(symbol_table& symbols) {
    input_layout_desc_builder builder(symbols, 3);
    builder.add_element("SV_Position", 0, 10);
    builder.add_element("Normal", 0, 31);
    builder.add_element("TexCoord", 0, 34);
    return builder.build();
}

packed_vertices pack_vertices(std::span<const float> vertices, std::size_t count) {
    packed_vertices packed;
    packed.render.resize(count * render_vertex_bytes);
    packed.positions.resize(count * position_vertex_bytes);
    for (std::size_t i = 0; i < count; ++i) {
        // Vertex 2 reads from float 16 and writes from byte 32: position at 32, normal at 40,
        // texture coordinate at 44.
        const float* v = vertices.data() + i * generator_vertex_floats;
        std::uint8_t* out = packed.render.data() + i * render_vertex_bytes;
        for (int k = 0; k < 3; ++k) {
            out = put_half(out, v[k]);
        }
        out = put_half(out, 1.0f);
        out = put_word(out, math::pack_normals_snorm8({v[3], v[4], v[5]}));
        out = put_half(out, v[6]);
        put_half(out, v[7]);
        // The start is computed again because out has moved on; copying keeps both streams'
        // positions bit-identical.
        const std::uint8_t* position = packed.render.data() + i * render_vertex_bytes;
        std::copy(position, position + position_vertex_bytes,
                  packed.positions.data() + i * position_vertex_bytes);
    }
    return packed;
}

} // namespace vyre::graphics::rendering
