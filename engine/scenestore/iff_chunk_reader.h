#pragma once
// The cursor over one chunk of a scene file being read. Scene files are IFF-style chunk
// trees: u32 id, u32 body size, the body, and a pad byte after an odd body, all big-endian.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scenestore/read_context.h"

namespace vyre {
class data_input_stream;
class bounded_input_stream;
} // namespace vyre

namespace vyre::scenestore {

// "FORM" for 0x464F524D: most significant byte first.
std::string chunk_id_to_string(std::uint32_t id);
// The id of four letters, the first in the most significant byte.
constexpr std::uint32_t chunk_id(const char (&letters)[5]) {
    return (std::uint32_t{static_cast<unsigned char>(letters[0])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(letters[1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(letters[2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(letters[3])};
}

// any_error "Attempted to read past end of IFF chunk \"<id>\""
[[noreturn]] void throw_read_past_end(std::uint32_t id);
// any_error "Invalid index <index> (<available> available)"
[[noreturn]] void throw_invalid_index(std::uint64_t index, std::uint64_t available);

class iff_chunk_reader {
public:
    // Deeper trees than this are rejected: no sound file comes near, and the typed readers
    // recurse once per level.
    static constexpr int max_depth = 256;

    // The whole stream as the outermost level, holding the top-level chunks. The data
    // stream reads from `positioned`, which gives the positions; neither may buffer.
    iff_chunk_reader(data_input_stream& data, bounded_input_stream& positioned);

    // The next chunk of this body, from its header at the current position. The header
    // and the whole child must lie inside this body.
    iff_chunk_reader open();
    // To the end of the body and past its pad byte, whatever was read of it.
    void close();

    std::uint32_t id() const { return m_id; }
    std::uint32_t size() const { return m_size; }
    std::uint64_t end() const { return m_end; }
    int depth() const { return m_depth; }
    std::uint64_t position() const;
    // True while the position lies before the end of the body.
    bool has_more() const { return position() < m_end; }
    // The ids of the open chunks from the outermost in: "FORM/ITEM/PARN/VSRC/NSB1".
    std::string path() const;

    // Scalar reads check only that they start before the end of the body.
    std::uint8_t read_u8();
    std::uint32_t read_u32();
    std::int32_t read_i32();
    float read_f32();
    // Up to a NUL, then the pad byte when the text length is even.
    void read_string(std::string& text);
    // Bulk reads whose count comes from the file must fit the body as a whole, so that a
    // count cannot pull data from past the chunk or allocate more than the file holds.
    std::vector<std::uint32_t> read_u32_array(std::uint64_t count);
    std::vector<float> read_f32_array(std::uint64_t count);
    // Raises the past-end error unless `bytes` more fit before the end of the body.
    void require(std::uint64_t bytes) const;

    // The reading loop of every chunk body: opens each child in turn, hands it to
    // `handle` and closes it. An error from inside a child records that child's path in
    // the context (the innermost level records first).
    template <typename Handler>
    void for_each_child(read_context& context, Handler&& handle) {
        while (has_more()) read_child(context, handle);
    }

    // One step of that loop: opens the next child, hands it to `handle`, closes it and
    // returns what `handle` returned.
    template <typename Handler>
    auto read_child(read_context& context, Handler&& handle) {
        iff_chunk_reader child = open_recorded(context);
        const auto handled = [&]() -> decltype(auto) {
            try {
                return handle(child);
            } catch (...) {
                child.record_path(context);
                throw;
            }
        };
        if constexpr (std::is_void_v<decltype(handled())>) {
            handled();
            child.close();
        } else {
            auto result = handled();
            child.close();
            return result;
        }
    }

    [[noreturn]] void throw_past_end() const;

private:
    // Opens the next child; an error while opening records this chunk's path.
    iff_chunk_reader open_recorded(read_context& context);
    // Records this chunk's path as the place of the error on its way out, unless an inner
    // level did already.
    void record_path(read_context& context) const;

    iff_chunk_reader(const iff_chunk_reader& parent, std::uint32_t id, std::uint32_t size,
                     std::uint64_t body_start);
    void check_scalar() const;

    data_input_stream* m_data;
    bounded_input_stream* m_positioned;
    const iff_chunk_reader* m_parent = nullptr;
    std::uint32_t m_id = 0;
    std::uint32_t m_size = 0;
    std::uint64_t m_end = 0;
    bool m_odd = false;
    int m_depth = 0;
};

} // namespace vyre::scenestore
