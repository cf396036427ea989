#pragma once
// What a tool may write over. A tool writes its output beside it and renames it into
// place, which would silently replace a device, a fifo or a socket by a regular file, or
// fail only after all the work when a folder is there.
#include <filesystem>

namespace vyre::tools {

// The file to write for `output`: the output itself, or the file a symbolic link there
// points at. Raises any_error naming the output, before anything is written, when
// something other than a regular file is there (or a link leads to nothing).
std::filesystem::path replaceable_output(const std::filesystem::path& output);

// A folder a tool fills. Raises any_error naming it, before anything is written, when
// something other than a folder is there, or when the nearest folder above it that exists
// is not a folder.
void check_output_folder(const std::filesystem::path& folder);

} // namespace vyre::tools
