#pragma once
// MurmurHash64A (64-bit, for 64-bit platforms), the hash of input layout descriptions.
#include <cstddef>
#include <cstdint>

namespace vyre::graphics {

std::uint64_t murmur_hash_64a(const void* key, std::size_t length, std::uint64_t seed);

} // namespace vyre::graphics
