#pragma once
// The names an archive may hold. The reader finds an entry only by a normalised absolute
// path with '/' separators, compared without letter case, so any other name would be dead
// weight or would hide another entry.
#include <string>
#include <vector>

namespace vyre::tools {

// Raises any_error naming the entry when it is empty, not valid UTF-8, absolute, has an
// empty, "." or ".." element, or contains a '\'.
void check_entry_name(const std::string& name);

// Raises any_error naming the name when it occurs twice, and naming both when two names
// are equal after ASCII lower-casing.
void check_unique_entry_names(const std::vector<std::string>& names);

} // namespace vyre::tools
