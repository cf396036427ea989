#pragma once
// Archive bytes built by hand for the reader tests, including malformed ones the packer
// would refuse to write.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/archive_scramble.h"

namespace vyre::testing {

struct raw_entry {
    std::string name;
    std::string content;
    std::optional<std::uint32_t> size = std::nullopt;  // the directory's size field, if not the content's
    std::optional<std::string> stored = std::nullopt;  // the stored data bytes as they are, if not built
};

inline std::string le32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string leb128(std::uint32_t value) {
    std::string bytes;
    while (value > 0x7F) {
        bytes += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    return bytes + static_cast<char>(value);
}

inline std::string scrambled(std::string bytes) {
    scramble(bytes.data(), bytes.size());
    return bytes;
}

inline std::string zlib_compressed(const std::string& bytes, int level = 6) {
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

inline std::string directory_head(std::uint32_t version, std::uint32_t count) {
    return le32(0x56415243) + le32(version) + leb128(count);
}

inline std::string build_archive(std::uint32_t version, const std::vector<raw_entry>& entries) {
    std::string directory = directory_head(version, static_cast<std::uint32_t>(entries.size()));
    std::string data;
    for (const auto& entry : entries) {
        std::string stored = entry.stored ? *entry.stored
                             : version == 43 ? zlib_compressed(scrambled(entry.content))
                                             : scrambled(entry.content);
        directory += leb128(static_cast<std::uint32_t>(entry.name.size())) + entry.name;
        directory += le32(entry.size.value_or(static_cast<std::uint32_t>(entry.content.size())));
        if (version == 43) directory += le32(static_cast<std::uint32_t>(stored.size()));
        data += stored;
    }
    return scrambled(directory) + data;
}

inline std::string hex_bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

} // namespace vyre::testing
