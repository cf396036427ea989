/*
 * Sends text to a file through a handle that write opens on demand and keeps for later calls. open
 * creates the parent folders, picks the creation mode and, when appending, moves to the end; fail
 * turns errors from each step into one exception type that carries the path.
 */
#include "engine/core/text_file_writer.h"

#include <cerrno>
#include <filesystem>

#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vyre::logging {
namespace {

[[noreturn]] void fail(int code, const std::wstring& path, const char* what) {
    native_file_error error(code, std::make_shared<exceptions::file_path_context>(path));
    error.add_text_context(what);
    throw error;
}

} // namespace

text_file_writer::text_file_writer(std::wstring path, bool append)
    : m_path(std::move(path)), m_append(append) {}

void text_file_writer::open() {
    const char* const failed = "opening text file failed";
    const std::filesystem::path parent = std::filesystem::path(to_utf8(m_path)).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            fail(ec.value(), m_path, failed);
        }
    }
    // OPEN_ALWAYS keeps the contents of an existing file and CREATE_ALWAYS empties it; both create
    // a missing one.
    win32::HANDLE file =
        win32::CreateFileW(m_path.c_str(), win32::GENERIC_WRITE, win32::FILE_SHARE_READ, nullptr,
                           m_append ? win32::OPEN_ALWAYS : win32::CREATE_ALWAYS,
                           win32::FILE_ATTRIBUTE_NORMAL, win32::INVALID_HANDLE_VALUE);
    // The platform keeps errno from the failed POSIX call; strerror wants an errno, not a
    // Win32 code.
    if (!file) {
        fail(errno, m_path, failed);
    }
    win32::LONG high = 0;
    // INVALID_SET_FILE_POINTER can also be the low half of a real position in a large file, so the
    // last error decides whether the move failed.
    if (m_append &&
        win32::SetFilePointer(file, 0, &high, win32::FILE_END) == win32::INVALID_SET_FILE_POINTER &&
        win32::GetLastError() != win32::ERROR_SUCCESS) {
        fail(errno, m_path, failed);
    }
    // Stored only once every step has succeeded, so after a failed open the next write tries
    // again.
    m_file = std::move(file);
}

void text_file_writer::write(const std::string& text) {
    if (!m_file) {
        open();
    }
    win32::DWORD written = 0;
    // A write that stores only part of the text counts as a failure too.
    if (!win32::WriteFile(m_file, text.data(), static_cast<win32::DWORD>(text.size()), &written,
                          nullptr) ||
        written != text.size()) {
        fail(errno, m_path, "Writing to text file failed");
    }
}

} // namespace vyre::logging
