#include "tools/output_paths.h"

#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre::tools {

namespace fs = std::filesystem;

namespace {

const char* kind_of(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::fifo: return "a fifo";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::regular: return "a regular file";
    default: return "neither a file nor a folder";
    }
}

[[noreturn]] void refuse(const fs::path& path, fs::file_type type, const char* wanted) {
    throw exceptions::any_error(format_message("%1% is %2%, not %3%; nothing was written",
                                               path.string(), kind_of(type), wanted));
}

// `none` when the path cannot be looked at (no permission): the write then fails with
// the system's own reason.
fs::file_type type_of(const fs::path& path) {
    std::error_code ignored;
    return fs::status(path, ignored).type();
}

bool is_other(fs::file_type type, fs::file_type wanted) {
    return type != wanted && type != fs::file_type::not_found && type != fs::file_type::none;
}

// Up to the nearest folder that exists: a file there would stop every folder below it
// from being made.
void check_folders_above(const fs::path& path) {
    for (fs::path above = path.parent_path(); !above.empty() && above != above.root_path();
         above = above.parent_path()) {
        const fs::file_type type = type_of(above);
        if (type == fs::file_type::not_found) continue;
        if (is_other(type, fs::file_type::directory)) refuse(above, type, "a folder");
        return;
    }
}

} // namespace

void check_output_file(const fs::path& path) {
    const fs::file_type type = type_of(path);
    if (is_other(type, fs::file_type::regular)) refuse(path, type, "a regular file");
    check_folders_above(path);
}

void check_output_folder(const fs::path& path) {
    const fs::file_type type = type_of(path);
    if (is_other(type, fs::file_type::directory)) refuse(path, type, "a folder");
    check_folders_above(path);
}

} // namespace vyre::tools
