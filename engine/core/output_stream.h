#pragma once
// The byte-stream interfaces every writer of the engine is written against.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/exceptions.h"

namespace vyre {

class output_stream {
public:
    output_stream() = default;
    output_stream(const output_stream&) = delete;
    output_stream& operator=(const output_stream&) = delete;
    virtual ~output_stream() = default;

    // Writes all `size` bytes or raises.
    virtual void write(const void* buffer, std::size_t size) = 0;
    virtual void flush() = 0;
    virtual std::shared_ptr<const exceptions::context> error_context() const = 0;
};

// An output stream that can go back, for example to fill in a size field.
class random_access_output_stream : public output_stream {
public:
    virtual void seek(std::uint64_t position) = 0;
    virtual std::uint64_t tell() = 0;
    virtual std::uint64_t size() = 0;
};

} // namespace vyre
