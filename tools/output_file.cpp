#include "tools/output_file.h"

#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"

namespace vyre::tools {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const fs::path& output, const std::string& why) {
    throw exceptions::any_error(std::make_shared<exceptions::file_path_context>(from_utf8(output.string())),
                                why);
}

const char* kind_of(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::fifo:
        return "a fifo";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::regular:
        return "a regular file";
    default:
        return "something else";
    }
}

// Something is there, and it is not what the tool wants; an unreadable status is left to
// the write, which reports its own error.
bool is_other(fs::file_type type, fs::file_type wanted) {
    return type != wanted && type != fs::file_type::not_found && type != fs::file_type::none;
}

} // namespace

fs::path replaceable_output(const fs::path& output) {
    std::error_code error;
    fs::path target = output;
    if (fs::symlink_status(output, error).type() == fs::file_type::symlink) {
        target = fs::canonical(output, error);
        if (error) {
            refuse(output, "the link leads to nothing; refusing to write through it");
        }
    }
    const fs::file_type type = fs::status(target, error).type();
    // An unreadable status is left to the write, which reports its own error.
    if (type == fs::file_type::not_found || type == fs::file_type::regular ||
        type == fs::file_type::none) {
        return target;
    }
    refuse(output, std::string("is ") + kind_of(type) + ", not a regular file; refusing to write over it");
}

void check_output_folder(const fs::path& folder) {
    std::error_code error;
    const fs::file_type type = fs::status(folder, error).type();
    if (is_other(type, fs::file_type::directory)) {
        refuse(folder, std::string("is ") + kind_of(type) + ", not a folder; refusing to write into it");
    }
    // A file above it would stop every folder below it from being made.
    for (fs::path above = folder.parent_path(); !above.empty() && above != above.root_path();
         above = above.parent_path()) {
        const fs::file_type found = fs::status(above, error).type();
        if (found == fs::file_type::not_found) continue;
        if (is_other(found, fs::file_type::directory)) {
            refuse(above, std::string("is ") + kind_of(found) + ", not a folder; refusing to write into it");
        }
        return;
    }
}

} // namespace vyre::tools
