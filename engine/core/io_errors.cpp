/*
 * Turns failures of stream and file operations into errors with a message and an optional context.
 * The constructors all set the message first and then pass the context through one helper, which
 * drops a null one.
 */
#include "engine/core/io_errors.h"

#include <cstring>

#include "engine/core/format.h"

namespace vyre {
namespace {

void add_if_set(exceptions::contextual_exception& error,
                std::shared_ptr<const exceptions::context> context) {
    // Callers may leave the context out, and add_context() would store a null pointer that what()
    // later dereferences.
    if (context) {
        error.add_context(std::move(context));
    }
}

} // namespace

std::string errno_text(int code) {
    char buffer[1024];
    // The GNU form returns the text, which may or may not be in the buffer.
    return ::strerror_r(code, buffer, sizeof buffer);
}

io_exception::io_exception(const std::string& message,
                           std::shared_ptr<const exceptions::context> context) {
    set_message(message.c_str());
    add_if_set(*this, std::move(context));
}

native_file_error::native_file_error(int code, std::shared_ptr<const exceptions::context> context) {
    set_message(errno_text(code).c_str());
    add_if_set(*this, std::move(context));
}

native_file_error::native_file_error(int code, const std::string& operation,
                                     std::shared_ptr<const exceptions::context> context) {
    // The number stays beside the text, so a code unknown to the C library can still be
    // identified.
    set_message((operation + " " + std::to_string(code) + ": " + errno_text(code)).c_str());
    add_if_set(*this, std::move(context));
}

native_file_error::native_file_error(const std::string& message,
                                     std::shared_ptr<const exceptions::context> context) {
    set_message(message.c_str());
    add_if_set(*this, std::move(context));
}

eof_reached::eof_reached(std::size_t bytes, std::shared_ptr<const exceptions::context> context) {
    // A shortfall reported as 16 bytes reads "Unexpected end-of-file: failed to read 16 bytes".
    set_message(format_message("Unexpected end-of-file: failed to %1% %2% bytes", "read", bytes).c_str());
    add_if_set(*this, std::move(context));
}

} // namespace vyre
