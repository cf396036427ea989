#pragma once
// The byte scramble of the data archive, shared by the reader and the packer. It hides the
// data from casual viewing; it is part of the file format, not a secret.
#include <cstddef>
#include <cstdint>

namespace vyre {

inline constexpr std::uint8_t archive_scramble_key = 0x5C;

constexpr std::uint8_t swap_nibbles(std::uint8_t byte) {
    return static_cast<std::uint8_t>((byte << 4) | (byte >> 4));
}

// What a writer stores for a byte: XOR with the key, then swap the halves.
constexpr std::uint8_t scramble(std::uint8_t byte) {
    return swap_nibbles(static_cast<std::uint8_t>(byte ^ archive_scramble_key));
}

// What a reader recovers from a stored byte: swap the halves, then XOR with the key.
constexpr std::uint8_t unscramble(std::uint8_t stored) {
    return static_cast<std::uint8_t>(swap_nibbles(stored) ^ archive_scramble_key);
}

inline void scramble(void* bytes, std::size_t size) {
    auto* data = static_cast<std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) data[i] = scramble(data[i]);
}

inline void unscramble(void* bytes, std::size_t size) {
    auto* data = static_cast<std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) data[i] = unscramble(data[i]);
}

} // namespace vyre
