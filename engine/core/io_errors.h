#pragma once
// The three I/O error classes of the streams.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/exceptions.h"

namespace vyre {

class io_exception : public exceptions::contextual_exception {
public:
    // A stream error of the engine's own, e.g. a malformed number in the data.
    explicit io_exception(const std::string& message,
                          std::shared_ptr<const exceptions::context> context = nullptr);

protected:
    io_exception() = default;
};

// A failed file operation. Codes are errno values: the message is the C library's text.
class native_file_error : public io_exception {
public:
    // "<strerror(code)>"
    explicit native_file_error(int code,
                               std::shared_ptr<const exceptions::context> context = nullptr);
    // "<operation> <code>: <strerror(code)>", e.g. "decompress() -3: ..."
    native_file_error(int code, const std::string& operation,
                      std::shared_ptr<const exceptions::context> context = nullptr);
    // A fixed message, e.g. "File open failed".
    explicit native_file_error(const std::string& message,
                               std::shared_ptr<const exceptions::context> context = nullptr);
};

// "Unexpected end-of-file: failed to read <n> bytes"
class eof_reached : public io_exception {
public:
    explicit eof_reached(std::size_t bytes,
                         std::shared_ptr<const exceptions::context> context = nullptr);
};

// The C library's text for an errno value (thread-safe).
std::string errno_text(int code);

} // namespace vyre
