/*
 * Throws any_error for names under which the reader could not find an entry. One function judges a
 * single name by its spelling, the other compares a whole list for clashes; the packer runs the
 * first on its names before it runs the second.
 */
#include "tools/archive_entry_names.h"

#include <map>

#include "engine/core/exceptions.h"
#include "engine/core/file_lookup.h"
#include "engine/core/format.h"
#include "engine/core/utf8.h"

namespace vyre::tools {
namespace {

[[noreturn]] void refuse(const std::string& name, const char* why) {
    throw exceptions::any_error(format_message("Invalid archive entry name \"%1%\": %2%", name, why));
}

} // namespace

void check_entry_name(const std::string& name) {
    // Must come first, since front() below is undefined on an empty string.
    if (name.empty()) {
        refuse(name, "the name is empty");
    }
    // Lookups reach the reader through wide text, which cannot carry invalid UTF-8.
    if (to_utf8(from_utf8(name)) != name) {
        refuse(name, "the name is not valid UTF-8");
    }
    if (name.find('\\') != std::string::npos) {
        refuse(name, "'\\' is no separator; lookups use '/'");
    }
    if (name.front() == '/') {
        refuse(name, "the name is absolute; names are relative to the mount root");
    }
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty element and refuses it. For "a" start becomes 2, past the size
    // of 1, and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string element = name.substr(start, end - start);
        if (element.empty()) {
            refuse(name, "empty path element");
        }
        if (element == "." || element == "..") {
            refuse(name, "\".\" and \"..\" elements are not allowed");
        }
        start = end + 1;
    }
}

void check_unique_entry_names(const std::vector<std::string>& names) {
    // Maps the lower-cased name to its first spelling. The pointers refer into the caller's
    // vector, which stays unchanged during the call.
    std::map<std::string, const std::string*> seen;
    for (const auto& name : names) {
        const auto [found, inserted] = seen.try_emplace(ascii_lower(name), &name);
        if (inserted) {
            continue;
        }
        if (*found->second == name) {
            throw exceptions::any_error(format_message(
                "Archive entry name \"%1%\" occurs twice: an input is given twice or lies "
                "inside another input",
                name));
        }
        throw exceptions::any_error(format_message(
            "Archive entry names \"%1%\" and \"%2%\" differ only in letter case; the reader "
            "would find only one",
            *found->second, name));
    }
}

} // namespace vyre::tools
