#pragma once
// The cursor over one chunk of a scene file being written: the size field is filled in
// when the chunk ends, and an odd body gets its pad byte.
#include <cstdint>
#include <string>

namespace vyre {
class data_output_stream;
class random_access_output_stream;
} // namespace vyre

namespace vyre::scenestore {

class iff_chunk_writer {
public:
    // The outermost level, which holds the top-level chunks and has no header of its own.
    iff_chunk_writer(data_output_stream& data, random_access_output_stream& positioned);

    // Writes the id and a zero size and returns the cursor of the new chunk.
    iff_chunk_writer begin(std::uint32_t id);
    // Patches the size and writes the pad byte of an odd body. A body of 2^32 bytes or
    // more raises scenestore_exception instead of writing a truncated size.
    void end_chunk();

    std::uint32_t id() const { return m_id; }

    void write_u8(std::uint8_t value);
    void write_u32(std::uint32_t value);
    void write_i32(std::int32_t value);
    void write_f32(float value);
    // The bytes, a NUL, and one more zero when the text length is even.
    void write_string(const std::string& text);
    void write_bytes(const void* bytes, std::size_t size);

private:
    iff_chunk_writer(data_output_stream& data, random_access_output_stream& positioned,
                     std::uint32_t id, std::uint64_t size_position);

    data_output_stream* m_data;
    random_access_output_stream* m_positioned;
    std::uint32_t m_id = 0;
    std::uint64_t m_size_position = 0;
    bool m_open = false;
};

} // namespace vyre::scenestore
