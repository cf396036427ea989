#include "engine/core/compressed_native_file_input_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/core/io_errors.h"

namespace vyre {
namespace {

// Deflate yields at most 1032 bytes for each byte of its stream, so a block larger than
// this could never be filled: the claimed size of a corrupt entry is not allocated.
std::uint64_t largest_inflated_size(std::uint64_t compressed_size) {
    return compressed_size * 1032 + 258;
}

class inflate_state {
public:
    explicit inflate_state(const std::shared_ptr<const exceptions::context>& context) {
        const int result = inflateInit(&stream);
        if (result != Z_OK) {
            throw native_file_error(result, "decompress()", context);
        }
    }
    inflate_state(const inflate_state&) = delete;
    inflate_state& operator=(const inflate_state&) = delete;
    ~inflate_state() { inflateEnd(&stream); }

    z_stream stream{};
};

} // namespace

compressed_native_file_input_stream::compressed_native_file_input_stream(
    std::wstring archive_path, std::uint64_t offset, std::uint64_t size,
    std::uint64_t compressed_size)
    : native_file_input_stream(std::move(archive_path)), m_offset(offset) {
    decompress(size, compressed_size);
}

std::vector<unsigned char> compressed_native_file_input_stream::read_compressed(
    std::uint64_t compressed_size) {
    // The file may have shrunk since its directory was checked.
    const std::uint64_t file_size = native_file_input_stream::size();
    if (m_offset > file_size || compressed_size > file_size - m_offset) {
        throw eof_reached(compressed_size, error_context());
    }
    native_file_input_stream::seek(m_offset);
    std::vector<unsigned char> input(static_cast<std::size_t>(compressed_size));
    std::size_t done = 0;
    while (done < input.size()) {
        const std::size_t count = native_file_input_stream::read(input.data() + done, input.size() - done);
        if (count == 0) {
            throw eof_reached(compressed_size, error_context());
        }
        done += count;
    }
    return input;
}

void compressed_native_file_input_stream::decompress(std::uint64_t size,
                                                     std::uint64_t compressed_size) {
    const auto fail = [this](int code) { return native_file_error(code, "decompress()", error_context()); };
    if (size > std::numeric_limits<uInt>::max() || compressed_size > std::numeric_limits<uInt>::max()) {
        throw fail(Z_BUF_ERROR);
    }
    inflate_state state(error_context());
    std::vector<unsigned char> input = read_compressed(compressed_size);
    m_block.resize(static_cast<std::size_t>(std::min(size, largest_inflated_size(compressed_size))));

    // zlib refuses a null output pointer even when there is no room to fill.
    unsigned char no_room = 0;
    state.stream.next_in = input.data();
    state.stream.avail_in = static_cast<uInt>(input.size());
    state.stream.next_out = m_block.empty() ? &no_room : m_block.data();
    state.stream.avail_out = static_cast<uInt>(m_block.size());
    const int result = inflate(&state.stream, Z_FINISH);
    if (result != Z_STREAM_END) {
        throw fail(result);
    }
    // A stream that ends early would leave the rest of the block to be served as data.
    if (state.stream.total_out != size) {
        throw fail(Z_DATA_ERROR);
    }
}

std::size_t compressed_native_file_input_stream::read(void* buffer, std::size_t size) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, m_block.size() - std::min<std::uint64_t>(m_position, m_block.size())));
    if (count > 0) {
        std::memcpy(buffer, m_block.data() + m_position, count);
    }
    m_position += count;
    return count;
}

std::size_t compressed_native_file_input_stream::skip(std::size_t count) {
    const std::uint64_t remaining = m_block.size() - std::min<std::uint64_t>(m_position, m_block.size());
    const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining));
    m_position += skipped;
    return skipped;
}

void compressed_native_file_input_stream::seek(std::uint64_t position) {
    if (position < m_offset || position - m_offset > m_block.size()) {
        throw native_file_error(EINVAL, error_context());
    }
    m_position = position - m_offset;
}

std::uint64_t compressed_native_file_input_stream::tell() { return m_offset + m_position; }

std::uint64_t compressed_native_file_input_stream::size() { return m_block.size(); }

} // namespace vyre
