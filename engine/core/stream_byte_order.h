#pragma once
#include <bit>

namespace vyre {

// The byte order of the integers a data stream reads or writes. Files of the engine are
// little-endian; the scene store's files are big-endian.
enum class byte_order { big = 0, little = 1 };

// True when values of that order must be reversed on this machine.
constexpr bool needs_swap(byte_order order) {
    return (order == byte_order::little) != (std::endian::native == std::endian::little);
}

} // namespace vyre
