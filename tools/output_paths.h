#pragma once
// Checks a tool makes before it writes anything: a writer that opened a device or a fifo
// would write into it or block on it, and one that renamed its file over it would replace
// it with a regular file.
#include <filesystem>

namespace vyre::tools {

// Raises any_error naming the path when something other than a regular file exists there
// (a folder, device, fifo or socket), or when a part of its folder path exists and is not
// a folder. A missing file is fine.
void check_output_file(const std::filesystem::path& path);

// The same for a folder the tool fills: what exists there must be a folder.
void check_output_folder(const std::filesystem::path& path);

} // namespace vyre::tools
