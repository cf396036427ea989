/*
 * Works out a relative path from path elements alone, after both ends are made absolute. The
 * common front is skipped, then the result climbs out of what is left of the origin and descends
 * to the target.
 */
#include "engine/core/relative_path.h"

#include <filesystem>
#include <vector>

#include "engine/core/file_lookup.h"
#include "engine/core/utf8.h"

namespace vyre {
namespace {

// The path's elements; a trailing '/' yields an empty last element, which is no folder.
std::vector<std::filesystem::path> elements_of(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> elements(path.begin(), path.end());
    if (!elements.empty() && elements.back().empty()) {
        elements.pop_back();
    }
    return elements;
}

} // namespace

std::wstring relative_path(const std::wstring& to, const std::wstring& from) {
    const std::filesystem::path target(absolute_path(to));
    const std::filesystem::path origin(absolute_path(from));
    // No chain of ".." leads from one root name to another, such as between two drives, so the
    // target comes back absolute.
    if (target.root_name() != origin.root_name()) {
        return from_utf8(target.generic_string());
    }
    const auto target_elements = elements_of(target);
    const auto origin_elements = elements_of(origin);
    std::size_t shared = 0;
    while (shared < target_elements.size() && shared < origin_elements.size() &&
           target_elements[shared] == origin_elements[shared]) {
        ++shared;
    }
    std::filesystem::path result;
    // From /a/b/c to /a/d the shared elements are "/" and "a"; "b" and "c" each add a "..", giving
    // ../../d.
    for (std::size_t i = shared; i < origin_elements.size(); ++i) {
        result /= "..";
    }
    for (std::size_t i = shared; i < target_elements.size(); ++i) {
        result /= target_elements[i];
    }
    return from_utf8(result.generic_string());
}

} // namespace vyre
