/*
 * Builds a vertex layout for stream 0 and computes the hash that identifies it. The builder
 * gathers elements while strides[0] serves as the running offset, and build detaches the finished
 * description and stamps its hash. Hashing first measures the description, then serialises it into
 * a fixed buffer and passes the used bytes to murmur_hash_64a, so image_length and the writes must
 * agree byte for byte.
 */
#include "engine/graphics/input_layout_desc.h"

#include <utility>

#include "engine/core/format.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/murmur_hash.h"
#include "engine/graphics/pixel_format.h"

namespace vyre::graphics {

namespace {

// Five 32-bit fields and the one-byte per_instance: 5 * 4 + 1.
constexpr std::size_t element_tail_bytes = 21;

std::size_t image_length(const input_layout_desc& desc) {
    // The count itself takes 4 bytes and each stride 4 more. One stream with a single element
    // named POSITION gives 4 + 4 + 8 + 21 = 37.
    std::size_t length = 4 + 4 * static_cast<std::size_t>(desc.stream_count);
    for (const input_element_desc& element : desc.elements) {
        length += element.semantic_name.size() + element_tail_bytes;
    }
    return length;
}

// Little-endian stores into an image whose length was checked beforehand.
class image_writer {
public:
    explicit image_writer(unsigned char* image) : m_next(image) {}

    void u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            *m_next++ = static_cast<unsigned char>(value >> (8 * i));
        }
    }
    void u8(std::uint8_t value) { *m_next++ = value; }
    void text(const std::string& value) {
        for (const char c : value) {
            *m_next++ = static_cast<unsigned char>(c);
        }
    }

private:
    unsigned char* m_next;
};

} // namespace

std::uint64_t input_layout_hash(const input_layout_desc& desc) {
    // A stream count past the strides array is as unrepresentable as an oversized image.
    const std::size_t length = image_length(desc);
    // This must precede the writes: image_writer does no bounds checks, and the stride loop
    // indexes strides up to stream_count.
    if (desc.stream_count > max_input_streams || length > max_input_layout_image) {
        throw VYRE_GRAPHICS_ERROR(
            "length <= max_input_layout_image",
            format_message("input layout description of %1% bytes exceeds the %2% bytes of "
                           "its hash image",
                           length, max_input_layout_image));
    }
    std::array<unsigned char, max_input_layout_image> image{};
    image_writer writer(image.data());
    writer.u32(desc.stream_count);
    for (std::uint32_t stream = 0; stream < desc.stream_count; ++stream) {
        writer.u32(desc.strides[stream]);
    }
    // The order and width of these writes define the hash, so changing either changes the result
    // for existing layouts. The interned symbol and the stored hash stay out of the image.
    for (const input_element_desc& element : desc.elements) {
        writer.text(element.semantic_name);
        writer.u32(element.semantic_index);
        writer.u32(element.format);
        writer.u32(element.input_slot);
        writer.u32(element.aligned_byte_offset);
        writer.u8(element.per_instance);
        writer.u32(element.instance_step_rate);
    }
    return murmur_hash_64a(image.data(), length, 0);
}

input_layout_desc_builder::input_layout_desc_builder(symbol_table& symbols, std::size_t reserve)
    : m_symbols(&symbols) {
    m_desc.elements.reserve(reserve);
}

void input_layout_desc_builder::add_element(const std::string& semantic_name,
                                            std::uint32_t semantic_index, std::uint32_t format) {
    // Looked up first because it can throw; the description is then still untouched.
    const auto bytes = static_cast<std::uint32_t>(bytes_per_pixel(format));
    input_element_desc element;
    element.semantic_name = semantic_name;
    element.semantic_symbol = m_symbols->intern(semantic_name);
    element.semantic_index = semantic_index;
    element.format = format;
    element.input_slot = 0;
    // The stride so far is the next free offset: a 12-byte format followed by an 8-byte one gets
    // offsets 0 and 12, and the stride ends at 20.
    element.aligned_byte_offset = m_desc.strides[0];
    m_desc.elements.push_back(std::move(element));
    m_desc.strides[0] += bytes;
    m_desc.stream_count = 1;
}

input_layout_desc input_layout_desc_builder::build() {
    // The exchange also resets strides and stream count, so the next layout starts at offset 0. If
    // hashing throws, the elements are already gone from the builder.
    input_layout_desc built = std::exchange(m_desc, input_layout_desc{});
    built.hash = input_layout_hash(built);
    return built;
}

} // namespace vyre::graphics
