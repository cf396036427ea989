#include "engine/core/file_lookup.h"

#include <filesystem>
#include <system_error>

#include "engine/core/archive.h"
#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"

namespace vyre {

std::atomic<bool> loose_files_allowed{true};

std::string absolute_path(const std::wstring& path) {
    // Built from UTF-8: the library's own wide conversion fails outside ASCII.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(to_utf8(path)), error);
    if (error) {
        throw native_file_error(error.value(), std::make_shared<exceptions::file_path_context>(path));
    }
    // absolute() alone keeps "." and ".." elements; the lookup keys have none.
    return absolute.lexically_normal().generic_string();
}

bool file_exists(const std::wstring& path) {
    std::string absolute;
    try {
        absolute = absolute_path(path);
    } catch (const native_file_error&) {
        return false;  // no absolute form (an empty path): nothing can be there
    }
    for (const archive* mounted : mounted_archives()) {
        if (mounted->find_absolute(absolute) != nullptr) {
            return true;
        }
    }
    if (!loose_files_allowed) {
        return false;
    }
    std::error_code error;
    // A dangling link is something at the path too, so the link itself is asked.
    const auto status = std::filesystem::symlink_status(std::filesystem::path(absolute), error);
    return !error && status.type() != std::filesystem::file_type::not_found &&
           status.type() != std::filesystem::file_type::none;
}

std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace vyre
