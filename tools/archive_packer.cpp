/*
 * Gathers files from disk into memory and writes them as one archive, stored or compressed with
 * zlib. The request's output path is resolved first, then the inputs are read, and the entries go
 * to a temporary file beside the target, which is renamed over it only once complete. A run that
 * fails before the rename therefore leaves an existing archive as it was. Inside the archive a
 * directory of names and sizes comes first, followed by the contents in the same sorted order.
 */
#include "tools/archive_packer.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/archive.h"
#include "engine/core/archive_scramble.h"
#include "engine/core/data_output_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/file_lookup.h"
#include "engine/core/format.h"
#include "engine/core/io_errors.h"
#include "engine/core/native_file_input_stream.h"
#include "engine/core/native_file_output_stream.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "tools/archive_entry_names.h"
#include "tools/output_file.h"
#include "tools/scrambling_output_stream.h"

namespace vyre::tools {
namespace {

constexpr std::uint64_t format_limit = std::uint64_t{1} << 32;

std::shared_ptr<const exceptions::context> path_context(const std::wstring& path) {
    return std::make_shared<exceptions::file_path_context>(path);
}

// Compares in 64 bits before narrowing: 4294967295 passes, while 4294967296 would turn into 0 if
// it were cast unchecked.
std::uint32_t checked_size(std::uint64_t size, const std::string& name, const char* what) {
    if (size >= format_limit) {
        throw exceptions::any_error(format_message(
            "Archive entry \"%1%\": %2% of %3% bytes does not fit the archive format (below 4 GiB)",
            name, what, size));
    }
    return static_cast<std::uint32_t>(size);
}

// The stored form of a version-43 entry: zlib over the scrambled bytes.
std::vector<char> compressed(const archive_file& file) {
    // Scrambling changes the bytes in place, so it works on a copy and leaves the caller's entry
    // as it is.
    std::vector<char> plain = file.content;
    scramble(plain.data(), plain.size());
    // On the way in, size is the room available, which compressBound makes enough for the worst
    // case; compress2 then sets it to the length written, and out is cut to that.
    uLongf size = compressBound(plain.size());
    std::vector<char> out(size);
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                                 reinterpret_cast<const Bytef*>(plain.data()), plain.size(),
                                 Z_BEST_COMPRESSION);
    if (result != Z_OK) {
        throw native_file_error(result, "compress()");
    }
    out.resize(size);
    return out;
}

void check_names(const std::vector<archive_file>& files) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const auto& file : files) {
        check_entry_name(file.name);
        names.push_back(file.name);
    }
    check_unique_entry_names(names);
}

} // namespace

// Takes the entries by value because it sorts them. A bad version, count or name throws before
// anything is written, but sizes are checked while the directory is going out, so a failure there
// can leave out partly written.
void write_archive(output_stream& out, std::uint32_t version, std::vector<archive_file> files) {
    if (version != archive::stored_version && version != archive::compressed_version) {
        throw exceptions::any_error(format_message("Unknown archive version %1% (42 or 43)", version));
    }
    if (files.size() >= format_limit) {
        throw exceptions::any_error("Too many archive entries (2^32 or more)");
    }
    check_names(files);
    // Names are unique by now, so the order is fully determined and does not depend on the order
    // of the inputs.
    std::sort(files.begin(), files.end(),
              [](const archive_file& a, const archive_file& b) { return a.name < b.name; });

    // The directory holds the compressed sizes, so every entry is compressed first.
    std::vector<std::vector<char>> stored;
    if (version == archive::compressed_version) {
        for (const auto& file : files) stored.push_back(compressed(file));
    }

    // Both this stream and the raw out are written to below, with no flush between them, so the
    // wrappers must not hold bytes back or the directory would end up after the contents.
    scrambling_output_stream scrambled(out);
    data_output_stream directory(scrambled, byte_order::little);
    directory.write_u32(archive::magic);
    directory.write_u32(version);
    directory.write_varint(static_cast<std::uint32_t>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        directory.write_string(files[i].name);
        directory.write_u32(checked_size(files[i].content.size(), files[i].name, "a size"));
        if (version == archive::compressed_version) {
            directory.write_u32(checked_size(stored[i].size(), files[i].name, "a compressed size"));
        }
    }
    // The directory records sizes but no offsets, so the contents must follow in exactly its
    // order.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (version == archive::compressed_version) {
            out.write(stored[i].data(), stored[i].size());  // zlib bytes are stored as they are
        } else {
            scrambled.write(files[i].content.data(), files[i].content.size());
        }
    }
}

std::string archive_temporary_path(const std::string& output) {
    // Staying in the output's folder keeps the rename within one file system. The process id
    // separates concurrent processes, but two calls in one process for the same output share the
    // name.
    return output + ".tmp-" + std::to_string(::getpid());
}

namespace {

std::string entry_name_of(const std::string& absolute, const std::string& root_prefix,
                          const std::wstring& input) {
    // The prefix ends in '/', so with root "/data/" the path "/data2/x" is outside, and
    // "/data/x/Y.txt" becomes "x/Y.txt". A path equal to the prefix would leave an empty name.
    if (!absolute.starts_with(root_prefix) || absolute.size() == root_prefix.size()) {
        exceptions::any_error error(format_message("lies outside the root folder %1%", root_prefix));
        error.add_context(path_context(input));
        throw error;
    }
    return absolute.substr(root_prefix.size());
}

void add_file(std::vector<archive_file>& files, const std::string& absolute,
              const std::string& root_prefix, const std::wstring& input) {
    archive_file file;
    file.name = entry_name_of(absolute, root_prefix, input);
    try {
        check_entry_name(file.name);
    } catch (exceptions::any_error& error) {
        error.add_context(path_context(from_utf8(absolute)));
        throw;
    }
    native_file_input_stream stream(from_utf8(absolute));
    // Checked before the read, so an oversized file is refused without being loaded.
    checked_size(stream.size(), file.name, "a size");
    file.content = read_whole_stream(stream);
    files.push_back(std::move(file));
}

} // namespace

std::vector<archive_file> collect_archive_files(const std::wstring& root,
                                                const std::vector<std::wstring>& inputs,
                                                const std::wstring& left_out) {
    std::string root_prefix = absolute_path(root);
    if (!root_prefix.ends_with('/')) root_prefix += '/';
    const std::string skipped = left_out.empty() ? std::string() : absolute_path(left_out);

    std::vector<archive_file> files;
    for (const auto& input : inputs) {
        const std::string absolute = absolute_path(input);
        const std::filesystem::path native(absolute);
        std::error_code error;
        // Also false for a path that does not exist, which then goes to add_file and fails on
        // opening with the system's reason.
        if (!std::filesystem::is_directory(native, error)) {
            if (absolute != skipped) add_file(files, absolute, root_prefix, input);
            continue;
        }
        std::vector<std::string> found;
        for (std::filesystem::recursive_directory_iterator it(native, error), end; !error && it != end;
             it.increment(error)) {
            // Other kinds, such as fifos, are passed over without an error. Links to regular files
            // count as regular files.
            if (it->is_regular_file()) found.push_back(it->path().generic_string());
        }
        if (error) {
            throw native_file_error(error.value(), path_context(from_utf8(absolute)));
        }
        // The iterator's order is unspecified; sorting makes the order of reading, and so the
        // first error met, repeatable.
        std::sort(found.begin(), found.end());
        for (const auto& path : found) {
            // The output may lie inside an input folder, and the old archive must not be packed
            // into the new one.
            if (path != skipped) add_file(files, path, root_prefix, from_utf8(path));
        }
    }
    return files;
}

pack_summary write_archive_file(const std::wstring& path, std::uint32_t version,
                                std::vector<archive_file> files) {
    const std::filesystem::path target = replaceable_output(to_utf8(path));
    const std::string output = absolute_path(from_utf8(target.string()));
    // The count is read here because files is moved away below; the byte count is filled in after
    // writing.
    pack_summary summary{files.size(), 0, version, output};
    const std::string temporary = archive_temporary_path(output);
    try {
        {
            native_file_output_stream out(from_utf8(temporary));
            write_archive(out, version, std::move(files));
            // Flushed before the size is taken, and the inner block destroys the stream before the
            // rename.
            out.flush();
            summary.bytes = out.size();
        }
        std::error_code error;
        std::filesystem::rename(temporary, output, error);
        if (error) {
            throw native_file_error(error.value(), path_context(from_utf8(output)));
        }
    } catch (...) {
        // The error code form does not throw for a failed removal, so the original exception is
        // the one that reaches the caller.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    return summary;
}

pack_summary pack_archive(const pack_request& request) {
    // Refused before the inputs are read; the archive being replaced is left out of them.
    const std::wstring target = from_utf8(replaceable_output(to_utf8(request.output)).string());
    // The inputs are read completely before write_archive_file starts, so no output is created
    // while folders are still being walked.
    return write_archive_file(target, request.version,
                              collect_archive_files(request.root, request.inputs, target));
}

} // namespace vyre::tools
