/*
 * Mixes the key in 8-byte blocks, folds in up to seven leftover bytes, then scrambles the result
 * once more.
 */
#include "engine/graphics/murmur_hash.h"

#include <cstring>

namespace vyre::graphics {

std::uint64_t murmur_hash_64a(const void* key, std::size_t length, std::uint64_t seed) {
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ULL;
    constexpr int r = 47;
    const auto* bytes = static_cast<const unsigned char*>(key);
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(length) * m);

    const std::size_t blocks = length / 8;
    for (std::size_t i = 0; i < blocks; ++i) {
        std::uint64_t k;
        // Copying lets the key start at any alignment; the block is read in the machine's own byte
        // order.
        std::memcpy(&k, bytes + i * 8, sizeof k);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    const unsigned char* tail = bytes + blocks * 8;
    const std::size_t rest = length & 7;
    if (rest > 0) {
        // For length 11, bytes 8 to 10 enter at shifts 0, 8 and 16.
        for (std::size_t i = rest; i-- > 0;) {
            h ^= static_cast<std::uint64_t>(tail[i]) << (8 * i);
        }
        h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

} // namespace vyre::graphics
