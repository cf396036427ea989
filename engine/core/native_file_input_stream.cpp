/*
 * Reads a disk file through the C library and turns failures into native_file_error with the
 * file's absolute path as context. Read, skip, seek and tell share the single position kept by the
 * FILE. The size is asked of the system on each call, so skip honours the file's current length.
 */
#include "engine/core/native_file_input_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"

namespace vyre {

native_file_input_stream::native_file_input_stream(std::wstring path) : m_path(std::move(path)) {
    const std::string absolute = vyre::absolute_path(m_path);
    m_absolute = from_utf8(absolute);
    // Built before the open, so that a failed open can already name the file.
    m_context = std::make_shared<exceptions::file_path_context>(m_absolute);
    attempt_open(absolute);
}

void native_file_input_stream::attempt_open(const std::string& absolute) {
    m_file.reset(std::fopen(absolute.c_str(), "rb"));
    if (!m_file) {
        throw native_file_error(errno, "attempt_open()", m_context);
    }
    // The C library opens a folder for reading and fails only at the first read.
    struct stat status {};
    // Only a confirmed folder is refused; if the status cannot be read, the file stays open.
    if (::fstat(::fileno(m_file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        m_file.reset();
        throw native_file_error(EISDIR, "attempt_open()", m_context);
    }
}

std::size_t native_file_input_stream::read(void* buffer, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // fread need not set errno on failure. Clearing it keeps an older error from being reported,
    // and EIO stands in when no code was given.
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, size, m_file.get());
    // A short count alone is not an error: at the end of the file fewer bytes, or 0, are returned.
    if (std::ferror(m_file.get())) {
        const int code = errno != 0 ? errno : EIO;
        // The error flag would otherwise persist and make the next read throw even if it
        // succeeded.
        std::clearerr(m_file.get());
        throw native_file_error(code, m_context);
    }
    return count;
}

std::size_t native_file_input_stream::skip(std::size_t count) {
    const std::uint64_t position = tell();
    const std::uint64_t total = size();
    // A seek may have gone past the end, which leaves nothing to skip.
    const std::uint64_t remaining = position < total ? total - position : 0;
    if (count > remaining) {
        count = static_cast<std::size_t>(remaining);
    }
    // At position 90 of a 100-byte file, skipping 25 is cut to 10, and this seeks to 100.
    seek(position + count);
    return count;
}

void native_file_input_stream::seek(std::uint64_t position) {
    // Checked before the cast, since a larger value does not fit the signed off_t. Positions past
    // the end of the file are accepted.
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        throw native_file_error(EOVERFLOW, m_context);
    }
    if (::fseeko(m_file.get(), static_cast<off_t>(position), SEEK_SET) != 0) {
        throw native_file_error(errno, m_context);
    }
}

std::uint64_t native_file_input_stream::tell() {
    const off_t position = ::ftello(m_file.get());
    if (position < 0) {
        throw native_file_error(errno, m_context);
    }
    return static_cast<std::uint64_t>(position);
}

std::uint64_t native_file_input_stream::size() {
    if (!m_file) {
        throw native_file_error("File open failed", m_context);
    }
    struct stat status {};
    if (::fstat(::fileno(m_file.get()), &status) != 0) {
        throw native_file_error(errno, m_context);
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::shared_ptr<const exceptions::context> native_file_input_stream::error_context() const {
    return m_context;
}

} // namespace vyre
