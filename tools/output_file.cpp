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
    default:
        return "something else";
    }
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

} // namespace vyre::tools
