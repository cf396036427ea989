#pragma once
// The byte-stream interfaces every reader of the engine is written against.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/exceptions.h"

namespace vyre {

class input_stream {
public:
    input_stream() = default;
    input_stream(const input_stream&) = delete;
    input_stream& operator=(const input_stream&) = delete;
    virtual ~input_stream() = default;

    // Up to `size` bytes; fewer only at the end of the data.
    virtual std::size_t read(void* buffer, std::size_t size) = 0;
    // Skips up to `count` bytes and returns how many were skipped.
    virtual std::size_t skip(std::size_t count) = 0;
    // What an error of this stream names: usually the file.
    virtual std::shared_ptr<const exceptions::context> error_context() const = 0;
};

// A stream of known size with a position.
class bounded_input_stream : public input_stream {
public:
    virtual void seek(std::uint64_t position) = 0;
    virtual std::uint64_t tell() = 0;
    virtual std::uint64_t size() = 0;
};

} // namespace vyre
