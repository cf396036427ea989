/*
 * Lets tests state chunk input and expected output as bytes and runs the engine's readers and
 * writers over them in memory. hex, f32 and u32 produce pieces, operator+ joins them, and chunk
 * wraps them in a header, so nested calls build a tree. reading puts a root cursor over such
 * bytes, and writing collects what a root writer emits. Numbers are split by shifts into
 * big-endian order, whatever the host's order is.
 */
#pragma once
// Test helpers: chunk trees from hex text, and cursors over bytes in memory.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/data_input_stream.h"
#include "engine/core/data_output_stream.h"
#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/memory_streams.h"
#include "engine/scenestore/read_context.h"
#include "engine/scenestore/value_source_io.h"

namespace vyre::scenestore::testing {

using bytes = std::vector<std::uint8_t>;

// The text of the `Error` that `f` throws; fails the test when it throws none.
template <typename Error = exceptions::contextual_exception, typename F>
std::string error_text(F&& f) {
    // An exception of another class is not caught here and passes on to the caller.
    try {
        f();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error of the expected class";
    return {};
}

// "43 4F 46 31" -> {0x43, 0x4F, 0x46, 0x31}; blanks and line breaks are ignored.
inline bytes hex(const std::string& text) {
    bytes result;
    std::istringstream in(text);
    // Each blank-separated token becomes one byte, so the blanks matter: "4F46" would be cut down
    // to the single byte 46.
    std::string pair;
    while (in >> pair) result.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return result;
}

// Takes the left side by value and extends that copy. bytes is a plain std::vector, so
// argument-dependent lookup does not find this operator, and callers outside this namespace need a
// using directive.
inline bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A chunk of the given id around a body, with its pad byte.
inline bytes chunk(const char (&id)[5], const bytes& body) {
    // The size field counts the body without the pad byte: a body of 1 byte gives size 1 but 10
    // bytes in total.
    const auto size = static_cast<std::uint32_t>(body.size());
    // The id is an array of 5, four characters and the terminator, so a literal of another length
    // does not compile.
    bytes result = {static_cast<std::uint8_t>(id[0]), static_cast<std::uint8_t>(id[1]),
                    static_cast<std::uint8_t>(id[2]), static_cast<std::uint8_t>(id[3]),
                    static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                    static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
    result = result + body;
    if (size % 2 != 0) result.push_back(0);
    return result;
}

// The first character lands in the top byte, so "FORM" gives 0x464F524D. The casts to unsigned
// char stop characters above 127 from turning negative, and at() throws for an id shorter than
// four.
inline std::uint32_t chunk_id_for(const std::string& id) {
    return (std::uint32_t{static_cast<unsigned char>(id.at(0))} << 24) |
           (std::uint32_t{static_cast<unsigned char>(id.at(1))} << 16) |
           (std::uint32_t{static_cast<unsigned char>(id.at(2))} << 8) |
           std::uint32_t{static_cast<unsigned char>(id.at(3))};
}

inline bytes f32(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    // Copies the bit pattern rather than converting the value: 1.0f becomes 3F 80 00 00, not 00 00
    // 00 01.
    std::memcpy(&bits, &value, sizeof bits);
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

inline bytes u32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Reading from bytes: the stream, the big-endian data stream over it and the outermost
// cursor.
class reading {
public:
    explicit reading(bytes data)
        : m_stream(std::move(data)), m_data(m_stream, byte_order::big), m_root(m_data, m_stream) {}

    iff_chunk_reader& root() { return m_root; }
    read_context& context() { return m_context; }
    std::uint64_t position() { return m_stream.tell(); }

    // Reads the next source at the root's position; repeated calls share one read_context.
    std::shared_ptr<animatable_value_source_base> source() {
        return read_animatable_value_source(m_root, m_context);
    }

private:
    // Members are initialized in this order, and each cursor is built on the ones above it, so the
    // stream must stay first.
    memory_input_stream m_stream;
    data_input_stream m_data;
    iff_chunk_reader m_root;
    read_context m_context;
};

class writing {
public:
    writing() : m_data(m_stream, byte_order::big), m_root(m_data, m_stream) {}

    iff_chunk_writer& root() { return m_root; }
    write_context& context() { return m_context; }
    // Refers to the stream's own buffer, so it must not outlive this object.
    const bytes& written() const { return m_stream.bytes(); }

    void source(const std::shared_ptr<animatable_value_source_base>& value) {
        write_animatable_value_source(m_root, value, m_context);
    }

private:
    memory_output_stream m_stream;
    data_output_stream m_data;
    iff_chunk_writer m_root;
    write_context m_context;
};

// Returns a copy, because the writer and its buffer end with this function.
inline bytes written(const std::shared_ptr<animatable_value_source_base>& value) {
    writing out;
    out.source(value);
    return out.written();
}

} // namespace vyre::scenestore::testing
