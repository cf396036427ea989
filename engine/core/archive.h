#pragma once
// A data archive: one file of many entries, stored or zlib-compressed, behind a directory
// keyed by lower-cased absolute path. Constructing one mounts it; destroying it unmounts it.
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace vyre {

struct archive_entry {
    archive_entry(std::uint64_t offset, std::uint64_t size, std::uint64_t compressed_size)
        : offset(offset), size(size), compressed_size(compressed_size) {}

    std::uint64_t offset;           // of the entry's data in the archive file
    std::uint64_t size;             // once read (uncompressed)
    std::uint64_t compressed_size;  // in the file; 0 marks a stored entry
    // Set by every lookup that finds the entry, from any thread; nothing reads it.
    mutable std::atomic<bool> accessed{false};
};

// Mount prefix + lower-cased entry name.
using archive_key = std::string;

// The key prefix of an archive mounted at `mount_root`: normalised, '/' separators, ASCII
// lower-cased, a final "." element dropped, ending in '/'.
std::string archive_mount_prefix(const std::wstring& mount_root);

class archive {
public:
    inline static constexpr std::uint32_t magic = 0x56415243;
    inline static constexpr std::uint32_t stored_version = 42;
    inline static constexpr std::uint32_t compressed_version = 43;

    // Reads and checks the whole directory, then mounts the archive. Raises an engine error
    // naming the archive file when it is unreadable, malformed or cut short; nothing is
    // mounted then.
    archive(std::wstring path, const std::wstring& mount_root);
    archive(const archive&) = delete;
    archive& operator=(const archive&) = delete;
    ~archive();

    // The entry for a path (made absolute and lower-cased), or null.
    const archive_entry* find(const std::wstring& path) const;
    // The same for a path that is already absolute UTF-8 with '/' separators.
    const archive_entry* find_absolute(const std::string& absolute) const;

    // The archive file, absolute.
    const std::wstring& path() const { return m_path; }

private:
    void read_directory(const std::wstring& mount_root);

    std::wstring m_path;
    std::map<archive_key, archive_entry> m_directory;
    std::list<archive*>::iterator m_node;
};

// The mounted archives in mount order; lookups try them in this order.
std::list<archive*>& mounted_archives();

} // namespace vyre
