#pragma once
#include "engine/core/archive_scramble.h"
#include "engine/core/filter_input_stream.h"

namespace vyre {

// Unscrambles the archive bytes of the inner stream as they pass. Reads nothing ahead, so
// the inner stream's position stays where the caller's reads ended.
class encrypted_input_stream : public filter_input_stream {
public:
    using filter_input_stream::filter_input_stream;

    std::size_t read(void* buffer, std::size_t size) override {
        const std::size_t count = inner().read(buffer, size);
        unscramble(buffer, count);
        return count;
    }
};

} // namespace vyre
