/*
 * Reads nested chunks through one stream position that all open levels share. open() takes a
 * header and returns a child with its own absolute end, reads on that child advance the shared
 * position, and close() moves it to where the next sibling starts. A child points to its parent,
 * so the parent must stay alive and in place while the child is used. When a read fails, the chunk
 * path goes into the context, from which add_chunk_path_context moves it into the error text.
 */
#include "engine/scenestore/iff_chunk_reader.h"

#include <algorithm>
#include <bit>

#include "engine/core/data_input_stream.h"
#include "engine/core/format.h"
#include "engine/core/input_stream.h"
#include "engine/core/io_errors.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

std::string chunk_id_to_string(std::uint32_t id) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        text[static_cast<std::size_t>(i)] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    }
    return text;
}

void throw_read_past_end(std::uint32_t id) {
    throw exceptions::any_error("Attempted to read past end of IFF chunk \"" +
                                chunk_id_to_string(id) + "\"");
}

void throw_invalid_index(std::uint64_t index, std::uint64_t available) {
    throw exceptions::any_error(format_message("Invalid index %1% (%2% available)", index, available));
}

iff_chunk_reader::iff_chunk_reader(data_input_stream& data, bounded_input_stream& positioned)
    : m_data(&data), m_positioned(&positioned), m_end(positioned.size()) {}

// The end is an absolute stream position, summed in 64 bits so that a large u32 size cannot wrap
// it. A body of 5 bytes at 20 ends at 25, and close() goes to 26.
iff_chunk_reader::iff_chunk_reader(const iff_chunk_reader& parent, std::uint32_t id,
                                   std::uint32_t size, std::uint64_t body_start)
    : m_data(parent.m_data),
      m_positioned(parent.m_positioned),
      m_parent(&parent),
      m_id(id),
      m_size(size),
      m_end(body_start + size),
      m_odd((size & 1) != 0),
      m_depth(parent.m_depth + 1) {}

std::uint64_t iff_chunk_reader::position() const { return m_positioned->tell(); }

std::string iff_chunk_reader::path() const {
    if (m_parent == nullptr) {
        return {};
    }
    // The outermost level returns an empty path, so a top-level chunk gets no leading slash.
    const std::string outer = m_parent->path();
    return outer.empty() ? chunk_id_to_string(m_id) : outer + "/" + chunk_id_to_string(m_id);
}

void iff_chunk_reader::throw_past_end() const { throw_read_past_end(m_id); }

void iff_chunk_reader::require(std::uint64_t bytes) const {
    const std::uint64_t at = position();
    // Comparing with the bytes left, and not adding `bytes` to the position, rules out overflow;
    // the first test keeps the subtraction from wrapping.
    if (at > m_end || bytes > m_end - at) {
        throw_past_end();
    }
}

void iff_chunk_reader::check_scalar() const {
    if (position() >= m_end) {
        throw_past_end();
    }
}

iff_chunk_reader iff_chunk_reader::open() {
    // A reader at depth 255 can still open a child, but that child, at depth 256, cannot. The test
    // comes before any header byte is read.
    if (m_depth >= max_depth) {
        throw scenestore_exception("IFF chunks nested too deeply in IFF chunk \"" +
                                   chunk_id_to_string(m_id) + "\"");
    }
    const std::uint64_t at = position();
    const bool outermost = m_parent == nullptr;
    // A header cut short inside a body would otherwise be taken from the next sibling.
    if (at > m_end || m_end - at < 8) {
        if (outermost) {
            throw eof_reached(8, m_data->error_context());
        }
        throw_past_end();
    }
    const std::uint32_t id = m_data->read_u32();
    const std::uint32_t size = m_data->read_u32();
    // The check above guarantees at + 8 <= m_end, so this cannot wrap. With at = 80 and m_end =
    // 100, sizes up to 12 pass. The pad byte is not counted, so closing an odd last child can
    // leave the position one past m_end.
    if (size > m_end - (at + 8)) {
        if (outermost) {
            throw eof_reached(size, m_data->error_context());
        }
        throw_past_end();
    }
    return iff_chunk_reader(*this, id, size, at + 8);
}

iff_chunk_reader iff_chunk_reader::open_recorded(read_context& context) {
    try {
        return open();
    } catch (...) {
        // No child exists yet when its header fails, so the error is placed at the chunk that
        // holds it.
        record_path(context);
        throw;
    }
}

void iff_chunk_reader::record_path(read_context& context) const {
    // Inner levels unwind first, so keeping a path that is already set preserves the deepest one.
    // The outermost level has no path to give.
    if (!context.error_path && m_parent != nullptr) {
        context.error_path = path();
    }
}

// The target is absolute, so it holds however far the handler read.
void iff_chunk_reader::close() { m_positioned->seek(m_end + (m_odd ? 1 : 0)); }

std::uint8_t iff_chunk_reader::read_u8() {
    check_scalar();
    std::uint8_t byte = 0;
    m_data->read_exact(&byte, 1);
    return byte;
}

std::uint32_t iff_chunk_reader::read_u32() {
    check_scalar();
    return m_data->read_u32();
}

std::int32_t iff_chunk_reader::read_i32() { return std::bit_cast<std::int32_t>(read_u32()); }

float iff_chunk_reader::read_f32() { return std::bit_cast<float>(read_u32()); }

void iff_chunk_reader::read_string(std::string& text) {
    text.clear();
    for (;;) {
        const std::uint8_t byte = read_u8();
        if (byte == 0) {
            break;
        }
        text.push_back(static_cast<char>(byte));
    }
    // Text and NUL together fill an even number of bytes: "abc" takes 4 with no pad, "ab" takes 3
    // plus one pad byte, and an empty string takes 2.
    if (text.size() % 2 == 0) {
        read_u8();
    }
}

std::vector<std::uint32_t> iff_chunk_reader::read_u32_array(std::uint64_t count) {
    // Dividing the bytes left avoids overflow in count * 4: with 10 bytes left, a count of 2
    // passes and 3 throws. The min() makes a position past the end count as nothing left.
    if (count > (m_end - std::min(m_end, position())) / 4) {
        throw_past_end();
    }
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    for (std::uint32_t& value : values) {
        value = m_data->read_u32();
    }
    return values;
}

std::vector<float> iff_chunk_reader::read_f32_array(std::uint64_t count) {
    const std::vector<std::uint32_t> bits = read_u32_array(count);
    std::vector<float> values(bits.size());
    std::transform(bits.begin(), bits.end(), values.begin(),
                   [](std::uint32_t b) { return std::bit_cast<float>(b); });
    return values;
}

void add_chunk_path_context(exceptions::contextual_exception& error, read_context& context) {
    if (context.error_path && !context.error_path->empty()) {
        error.add_text_context("IFF chunks " + *context.error_path);
    }
    // Cleared in either case, so that a later error does not inherit this path.
    context.error_path.reset();
}

} // namespace vyre::scenestore
