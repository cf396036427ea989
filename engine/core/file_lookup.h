#pragma once
// How the engine finds its files: mounted archives first, then (when allowed) the disk.
#include <atomic>
#include <string>

namespace vyre {

// Lets lookups fall back to the file system when no mounted archive holds a path.
extern std::atomic<bool> loose_files_allowed;

// The absolute form of a path, as UTF-8 with '/' separators: the working folder applied,
// "." and ".." elements collapsed. Raises native_file_error when the path is empty or the
// working folder cannot be read.
std::string absolute_path(const std::wstring& path);

// True when a mounted archive holds the path or, with loose files allowed, when anything
// (file, folder or other object) exists there.
bool file_exists(const std::wstring& path);

// The same text with ASCII letters lower-cased; other bytes, UTF-8 included, stay as they are.
std::string ascii_lower(std::string text);

} // namespace vyre
