/*
 * Writes a disk file through the C library's buffer. A write that returns may only have filled
 * that buffer, so a full disk can show up as late as flush, seek or size. Callers flush before
 * letting the stream go, because file_closer discards the result of fclose.
 */
#include "engine/core/native_file_output_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"

namespace vyre {

// m_context reads m_path, not the moved-from parameter. This works because the header declares
// m_path first and members are initialised in declaration order.
native_file_output_stream::native_file_output_stream(std::wstring path)
    : m_path(std::move(path)),
      m_context(std::make_shared<exceptions::file_path_context>(m_path)) {
    attempt_open();
}

void native_file_output_stream::attempt_open() {
    const std::filesystem::path native(to_utf8(m_path));
    // A bare file name has no parent and needs no folder. For "a/b/c.txt" the folders a and a/b
    // are made; ones that already exist are not an error.
    if (native.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(native.parent_path(), error);
        if (error) {
            throw native_file_error(error.value(), m_context);
        }
    }
    m_file.reset(std::fopen(native.c_str(), "w+b"));
    if (!m_file) {
        throw native_file_error(errno, m_context);
    }
}

void native_file_output_stream::write(const void* buffer, std::size_t size) {
    if (size == 0) {
        return;
    }
    // Cleared so that a code left by an earlier call is not taken for this write's.
    errno = 0;
    const std::size_t count = std::fwrite(buffer, 1, size, m_file.get());
    if (std::ferror(m_file.get())) {
        const int code = errno != 0 ? errno : EIO;
        std::clearerr(m_file.get());
        throw native_file_error(code, m_context);
    }
    if (count != size) {
        throw native_file_error("Unknown write error", m_context);
    }
}

void native_file_output_stream::flush() {
    if (std::fflush(m_file.get()) != 0) {
        // Copied at once, before another library call can change errno.
        const int code = errno;
        std::clearerr(m_file.get());
        throw native_file_error(code, m_context);
    }
}

void native_file_output_stream::seek(std::uint64_t position) {
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        throw native_file_error(EOVERFLOW, m_context);
    }
    // Buffered bytes are written out before the position moves, so a failure here can be a write
    // error. Seeking past the end is allowed; a later write there leaves a gap that reads as
    // zeros.
    if (::fseeko(m_file.get(), static_cast<off_t>(position), SEEK_SET) != 0) {
        throw native_file_error(errno, m_context);
    }
}

std::uint64_t native_file_output_stream::tell() {
    const off_t position = ::ftello(m_file.get());
    if (position < 0) {
        throw native_file_error(errno, m_context);
    }
    return static_cast<std::uint64_t>(position);
}

std::uint64_t native_file_output_stream::size() {
    if (!m_file) {
        throw native_file_error("File open failed", m_context);
    }
    // The file's status does not count what the FILE still buffers.
    flush();
    struct stat status {};
    if (::fstat(::fileno(m_file.get()), &status) != 0) {
        throw native_file_error(errno, m_context);
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::shared_ptr<const exceptions::context> native_file_output_stream::error_context() const {
    return m_context;
}

} // namespace vyre
