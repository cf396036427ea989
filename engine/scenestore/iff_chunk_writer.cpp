/*
 * Writes nested chunks, each a u32 id, a u32 size and a body, through two views of one output: one
 * for data, one for position. begin leaves a zero size and hands out a cursor, the write calls
 * append the body, and end_chunk goes back to fill in the size. All cursors share the same
 * streams, so a child has to be ended before its parent writes on or ends, and both streams must
 * outlive the cursors.
 */
#include "engine/scenestore/iff_chunk_writer.h"

#include <bit>
#include <limits>

#include "engine/core/data_output_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/output_stream.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

iff_chunk_writer::iff_chunk_writer(data_output_stream& data, random_access_output_stream& positioned)
    : m_data(&data), m_positioned(&positioned) {}

iff_chunk_writer::iff_chunk_writer(data_output_stream& data, random_access_output_stream& positioned,
                                   std::uint32_t id, std::uint64_t size_position)
    : m_data(&data), m_positioned(&positioned), m_id(id), m_size_position(size_position), m_open(true) {}

iff_chunk_writer iff_chunk_writer::begin(std::uint32_t id) {
    m_data->write_u32(id);
    const std::uint64_t size_position = m_positioned->tell();
    m_data->write_u32(0);
    return iff_chunk_writer(*m_data, *m_positioned, id, size_position);
}

void iff_chunk_writer::end_chunk() {
    if (!m_open) {
        throw exceptions::any_error("No open IFF chunk to end");
    }
    m_open = false;
    const std::uint64_t end = m_positioned->tell();
    // The 4 is the size field itself: with the field at 4 and the end at 15, the body is 15 - 4 -
    // 4 = 7 bytes.
    const std::uint64_t size = end - m_size_position - 4;
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw scenestore_exception(format_message("IFF chunk \"%1%\" too large (%2% bytes)",
                                                  chunk_id_to_string(m_id), size));
    }
    m_positioned->seek(m_size_position);
    m_data->write_u32(static_cast<std::uint32_t>(size));
    // Without going back to the end, the pad byte and all later chunks would overwrite this body.
    m_positioned->seek(end);
    // The pad is left out of this chunk's size but counts in the parent's, which is measured from
    // stream positions.
    if (size % 2 != 0) {
        write_u8(0);
    }
}

void iff_chunk_writer::write_u8(std::uint8_t value) { m_data->write(&value, 1); }

void iff_chunk_writer::write_u32(std::uint32_t value) { m_data->write_u32(value); }

void iff_chunk_writer::write_i32(std::int32_t value) {
    write_u32(std::bit_cast<std::uint32_t>(value));
}

void iff_chunk_writer::write_f32(float value) { write_u32(std::bit_cast<std::uint32_t>(value)); }

void iff_chunk_writer::write_string(const std::string& text) {
    write_bytes(text.data(), text.size());
    write_u8(0);
    // Keeps the total even: "abc" takes 3 + 1 = 4 bytes, "ab" takes 2 + 1 + 1 = 4, an empty text
    // takes 2.
    if (text.size() % 2 == 0) {
        write_u8(0);
    }
}

void iff_chunk_writer::write_bytes(const void* bytes, std::size_t size) {
    if (size != 0) {
        m_data->write(bytes, size);
    }
}

} // namespace vyre::scenestore
