#pragma once
// The vertex input layout of a shading program: its elements, streams and strides, and a
// hash by which back-ends find equal layouts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/symbol.h"

namespace vyre {
class symbol_table;
}

namespace vyre::graphics {

struct input_element_desc {
    std::string semantic_name;
    symbol semantic_symbol{0, nullptr};
    std::uint32_t semantic_index = 0;
    std::uint32_t format = 0;
    std::uint32_t input_slot = 0;
    std::uint32_t aligned_byte_offset = 0;
    std::uint8_t per_instance = 0;
    std::uint32_t instance_step_rate = 0;
};

inline constexpr std::size_t max_input_streams = 4;

struct input_layout_desc {
    std::vector<input_element_desc> elements;
    std::uint32_t stream_count = 0;
    std::array<std::uint32_t, max_input_streams> strides{};
    std::uint64_t hash = 0;
};

// The bytes the hash covers: stream count, strides, then per element its name and a
// 21-byte tail. Longer images than this are rejected.
inline constexpr std::size_t max_input_layout_image = 2048;

// MurmurHash64A (seed 0) of the description's image; throws graphics_error when the image
// would exceed max_input_layout_image.
std::uint64_t input_layout_hash(const input_layout_desc& desc);

// Appends elements to stream 0 at consecutive offsets, interning their names.
class input_layout_desc_builder {
public:
    input_layout_desc_builder(symbol_table& symbols, std::size_t reserve);

    // Throws graphics_error for formats narrower than a byte.
    void add_element(const std::string& semantic_name, std::uint32_t semantic_index,
                     std::uint32_t format);
    // Moves the elements out; the builder is empty afterwards.
    input_layout_desc build();

private:
    symbol_table* m_symbols;
    input_layout_desc m_desc;
};

} // namespace vyre::graphics
