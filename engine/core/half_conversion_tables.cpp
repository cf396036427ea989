#include "engine/core/half_conversion_tables.h"

namespace vyre::math {

namespace {

struct entry {
    std::uint16_t base;
    std::uint8_t shift;
};

// The half for a float of unbiased exponent e, before its mantissa bits are added in.
entry entry_for_exponent(int e) {
    if (e < -24) {
        return {0x0000, 24}; // below the smallest subnormal half: zero
    }
    if (e < -14) {
        // Subnormal half: the implicit bit moves into the mantissa.
        return {static_cast<std::uint16_t>(0x0400 >> (-e - 14)), static_cast<std::uint8_t>(-e - 1)};
    }
    if (e <= 15) {
        return {static_cast<std::uint16_t>((e + 15) << 10), 13}; // normal half
    }
    if (e < 128) {
        return {0x7C00, 24}; // too large: infinity
    }
    return {0x7C00, 13}; // infinity and NaN keep their top mantissa bits
}

} // namespace

half_conversion_tables::half_conversion_tables() {
    for (int i = 0; i < 256; ++i) {
        const entry e = entry_for_exponent(i - 127);
        m_base[i] = e.base;
        m_base[i | 0x100] = static_cast<std::uint16_t>(e.base | 0x8000);
        m_shift[i] = e.shift;
        m_shift[i | 0x100] = e.shift;
    }
}

} // namespace vyre::math
