#pragma once
// Writes the engine's data archive: a scrambled directory, then the entries' data, stored
// (version 42) or zlib-compressed (version 43). Output is deterministic: entries sorted by
// name bytes, a fixed compression level, no time stamps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/output_stream.h"

namespace vyre::tools {

struct archive_file {
    std::string name;  // UTF-8, '/' separators, relative to the mount root
    std::vector<char> content;
};

// Checks every name (see archive_entry_names.h), sorts the files by name and writes the
// archive. Raises any_error for a bad name, a file or compressed entry of 4 GiB or more,
// or 2^32 entries or more.
void write_archive(output_stream& out, std::uint32_t version, std::vector<archive_file> files);

// The files of `inputs` (files, and folders searched recursively), named by their path
// relative to `root`, with their contents. Inputs outside the root are refused. A file at
// `left_out` (the archive being replaced, which may lie in an input folder) is skipped.
std::vector<archive_file> collect_archive_files(const std::wstring& root,
                                                const std::vector<std::wstring>& inputs,
                                                const std::wstring& left_out = {});

// What was written: the entry count, the archive's size and version, and where it went.
struct pack_summary {
    std::size_t entries = 0;
    std::uint64_t bytes = 0;
    std::uint32_t version = 0;
    std::string output;  // absolute, UTF-8
};

// The temporary file an archive is written to before it is renamed to `output`.
std::string archive_temporary_path(const std::string& output);

// write_archive into a temporary file beside `path`, renamed over `path` when complete, so
// that a failed write never leaves a partial archive where the engine would mount it. An
// output that is not a regular file is refused (output_file.h); through a symbolic link
// the file it points at is replaced.
pack_summary write_archive_file(const std::wstring& path, std::uint32_t version,
                                std::vector<archive_file> files);

struct pack_request {
    std::wstring root;
    std::vector<std::wstring> inputs;
    std::uint32_t version = 0;
    std::wstring output;
};

// Collects the inputs and writes them with write_archive_file. An output that is not a
// regular file is refused before anything is read or written.
pack_summary pack_archive(const pack_request& request);

} // namespace vyre::tools
