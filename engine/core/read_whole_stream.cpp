/*
 * Reads a bounded stream into memory by rewinding it, allocating its full size up front and
 * looping until the buffer is full.
 */
#include "engine/core/read_whole_stream.h"

#include <limits>

#include "engine/core/io_errors.h"

namespace vyre {

std::vector<char> read_whole_stream(bounded_input_stream& stream) {
    const std::uint64_t size = stream.size();
    if (stream.tell() != 0) {
        stream.seek(0);
    }
    if (size > std::numeric_limits<std::size_t>::max()) {
        throw eof_reached(std::numeric_limits<std::size_t>::max(), stream.error_context());
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A read may deliver less than asked for, so each pass continues at done; a count of zero
        // must end the loop, or it would spin forever.
        const std::size_t count = stream.read(bytes.data() + done, bytes.size() - done);
        if (count == 0) {
            throw eof_reached(bytes.size(), stream.error_context());
        }
        done += count;
    }
    return bytes;
}

} // namespace vyre
