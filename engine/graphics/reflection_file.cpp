/*
 * Turns a shader_reflection into a flat little-endian byte sequence and back. Saving runs from
 * save_reflection through write_reflection to the small write helpers; loading runs from
 * try_load_reflection through read_reflection to reflection_reader, which feeds the builders. The
 * format has no tags or section offsets, so both directions must keep one order: version, kind,
 * inputs, constant buffers, shader resources, samplers, unordered access views. A change to a
 * field on one side needs the same change on the other and a new reflection_file_version.
 */
#include "engine/graphics/reflection_file.h"

#include "engine/core/data_input_stream.h"
#include "engine/core/data_output_stream.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/format.h"
#include "engine/core/io_errors.h"
#include "engine/core/native_file_output_stream.h"
#include "engine/core/utf8.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

namespace {

// The fewest bytes one record of each list takes in the file: a one-byte string length
// plus its u32 fields. A count is believed only when that many records could still follow.
constexpr std::uint64_t min_input_bytes = 1 + 4;
// Name length, bind point, bind count, stored size and variable count: 17 bytes for a buffer with
// an empty name and no variables.
constexpr std::uint64_t min_constant_buffer_bytes = 1 + 4 * 4;
constexpr std::uint64_t min_variable_bytes = 1 + 4 + 4;
constexpr std::uint64_t min_binding_bytes = 1 + 4 + 4;

// Reads one record front to back, starting where the stream stands. Bytes are taken through m_data
// while the bounds checks ask m_in, so both must refer to the same stream. The stream and the
// symbol table are borrowed and must outlive the reader.
class reflection_reader {
public:
    reflection_reader(bounded_input_stream& in, symbol_table& symbols)
        : m_in(&in), m_data(in, byte_order::little), m_symbols(&symbols) {}

    std::unique_ptr<shader_reflection> read() {
        // The version comes first because the meaning of the later bytes depends on it.
        if (m_data.read_u32() != reflection_file_version) {
            throw VYRE_GRAPHICS_ERROR("version == 1", "unsupported shader reflection file");
        }
        shader_reflection_builder record(*m_symbols);
        record.set_kind(static_cast<std::int32_t>(m_data.read_u32()));
        record.set_inputs(read_inputs());
        read_constant_buffers(record);
        // The count is checked against the bytes left before it reaches reserve, so a damaged
        // count throws eof_reached instead of asking for a huge allocation. The same holds for the
        // lists below.
        const std::uint32_t resources = read_count(min_binding_bytes);
        record.reserve_shader_resources(resources);
        for (std::uint32_t i = 0; i < resources; ++i) {
            const auto [name, point, count] = read_binding();
            record.add_shader_resource(name, point, count);
        }
        const std::uint32_t samplers = read_count(min_binding_bytes);
        record.reserve_samplers(samplers);
        for (std::uint32_t i = 0; i < samplers; ++i) {
            const auto [name, point, count] = read_binding();
            record.add_sampler(name, point, count);
        }
        const std::uint32_t views = read_count(min_binding_bytes);
        record.reserve_unordered_access_views(views);
        for (std::uint32_t i = 0; i < views; ++i) {
            const auto [name, point, count] = read_binding();
            record.add_unordered_access_view(name, point, count);
        }
        return record.build();
    }

private:
    struct binding_fields {
        std::string name;
        std::uint32_t point;
        std::uint32_t count;
    };

    // A position at or past the end gives 0; the plain unsigned subtraction would wrap to a huge
    // number and let every check pass.
    std::uint64_t remaining() const {
        const std::uint64_t size = m_in->size();
        const std::uint64_t position = m_in->tell();
        return position < size ? size - position : 0;
    }

    void require(std::uint64_t bytes) const {
        if (bytes > remaining()) {
            throw eof_reached(static_cast<std::size_t>(bytes), m_data.error_context());
        }
    }

    // The product is computed in 64 bits, so even the largest u32 count cannot wrap. A count of 3
    // with 9-byte records needs 27 bytes to follow; with 26 left it throws. This is a lower bound
    // only, since longer names are checked as they are read.
    std::uint32_t read_count(std::uint64_t min_record_bytes) {
        const std::uint32_t count = m_data.read_u32();
        require(count * min_record_bytes);
        return count;
    }

    // The length counts bytes, not characters, and is checked before the string is allocated. Zero
    // gives an empty string.
    std::string read_string() {
        const std::uint32_t length = m_data.read_varint();
        require(length);
        std::string text(length, '\0');
        m_data.read_exact(text.data(), length);
        return text;
    }

    // Also reads the variables of a constant buffer, which have the same shape with offset and
    // size in place of point and count.
    binding_fields read_binding() {
        std::string name = read_string();
        const std::uint32_t point = m_data.read_u32();
        const std::uint32_t count = m_data.read_u32();
        return {std::move(name), point, count};
    }

    input_layout_desc read_inputs() {
        const std::uint32_t count = read_count(min_input_bytes);
        input_layout_desc_builder inputs(*m_symbols, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The name gets its own statement because it precedes the index in the file, and the
            // evaluation order of function arguments is unspecified.
            const std::string name = read_string();
            // Only the semantic name and index are stored, so the last argument is the same for
            // each element read.
            inputs.add_element(name, m_data.read_u32(), 0);
        }
        return inputs.build();
    }

    void read_constant_buffers(shader_reflection_builder& record) {
        const std::uint32_t count = read_count(min_constant_buffer_bytes);
        record.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto [name, point, bind_count] = read_binding();
            // The stored size is not trusted: the variables give it.
            m_data.read_u32();
            const std::uint32_t variables = read_count(min_variable_bytes);
            constant_buffer_reflection_builder layout(*m_symbols);
            layout.set_name(name);
            layout.reserve(variables);
            for (std::uint32_t v = 0; v < variables; ++v) {
                const auto [variable, offset, size] = read_binding();
                layout.add_variable(variable, offset, size);
            }
            // A binding and its layout are handed over in one call; write_constant_buffers later
            // pairs the two lists by index.
            record.add_constant_buffer(name, point, bind_count, layout.build());
        }
    }

    bounded_input_stream* m_in;
    data_input_stream m_data;
    symbol_table* m_symbols;
};

void write_binding(data_output_stream& out, const shader_reflection_binding& binding) {
    out.write_string(binding.name);
    out.write_u32(binding.bind_point);
    out.write_u32(binding.bind_count);
}

// Writes the count and then the records, as read_count and read_binding expect them. For the
// variables of a constant buffer, bind_point carries the offset and bind_count the size.
void write_bindings(data_output_stream& out, const std::vector<shader_reflection_binding>& list) {
    out.write_u32(static_cast<std::uint32_t>(list.size()));
    for (const auto& binding : list) {
        write_binding(out, binding);
    }
}

void write_constant_buffers(data_output_stream& out, const shader_reflection& record) {
    // Compared before the loop, which uses one index for both lists and would otherwise run past
    // the end of a shorter layout list.
    if (record.constant_buffers.size() != record.constant_buffer_reflections.size()) {
        throw VYRE_GRAPHICS_ERROR(
            "constant_buffers.size() == constant_buffer_reflections.size()",
            "shader reflection without a layout for each constant buffer");
    }
    out.write_u32(static_cast<std::uint32_t>(record.constant_buffers.size()));
    for (std::size_t i = 0; i < record.constant_buffers.size(); ++i) {
        write_binding(out, record.constant_buffers[i]);
        const constant_buffer_reflection& layout = *record.constant_buffer_reflections[i];
        out.write_u32(layout.size);
        write_bindings(out, layout.variables);
    }
}

} // namespace

// The suffix is added to the whole name and replaces no extension: "water.hlsl" gives
// "water.hlsl.reflection".
std::wstring reflection_file_path(const std::string& shader_name) {
    return from_utf8(shader_name + ".reflection");
}

void write_reflection(const shader_reflection& record, output_stream& out) {
    data_output_stream data(out, byte_order::little);
    data.write_u32(reflection_file_version);
    data.write_u32(static_cast<std::uint32_t>(record.kind));
    data.write_u32(static_cast<std::uint32_t>(record.inputs.elements.size()));
    // Other fields of an input element are not written, so they do not survive a save and load.
    for (const auto& input : record.inputs.elements) {
        data.write_string(input.semantic_name);
        data.write_u32(input.semantic_index);
    }
    write_constant_buffers(data, record);
    write_bindings(data, record.shader_resources);
    write_bindings(data, record.samplers);
    write_bindings(data, record.unordered_access_views);
}

void save_reflection(const shader_reflection& record, const std::string& shader_name) {
    native_file_output_stream file(reflection_file_path(shader_name));
    write_reflection(record, file);
    // Flushing here lets a late write error reach the caller as an exception while the file object
    // is still alive.
    file.flush();
}

std::unique_ptr<shader_reflection> read_reflection(bounded_input_stream& in,
                                                   symbol_table& symbols) {
    try {
        // Bytes after the last list are left unread and are not an error.
        return reflection_reader(in, symbols).read();
    } catch (graphics_exception& error) {
        // Stream errors name the file already; a rejected value gets the file and where.
        error.add_text_context(format_message("at byte %1%", in.tell()));
        error.add_context(in.error_context());
        throw;
    }
}

std::unique_ptr<shader_reflection> try_load_reflection(const std::string& shader_name,
                                                       symbol_table& symbols) {
    const std::wstring path = reflection_file_path(shader_name);
    // Null means only that no file was found; one that exists but cannot be read as a record
    // throws.
    if (!file_exists(path)) {
        return nullptr;
    }
    file_input_stream file(path);
    return read_reflection(file, symbols);
}

} // namespace vyre::graphics
