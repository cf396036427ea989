#pragma once
// Float to half conversion by table lookup: one add and one shift per value. Values are
// truncated towards zero, not rounded; magnitudes of 65536 and above become infinity.
#include <array>
#include <bit>
#include <cstdint>

namespace vyre::math {

class half_conversion_tables {
public:
    half_conversion_tables();

    std::uint16_t to_half(float value) const {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        const std::uint32_t index = bits >> 23;
        return static_cast<std::uint16_t>(m_base[index] +
                                          ((bits & 0x007FFFFF) >> m_shift[index]));
    }

    // Indexed by the float's sign and exponent bits (its top nine bits).
    const std::array<std::uint16_t, 512>& base() const { return m_base; }
    const std::array<std::uint8_t, 512>& shift() const { return m_shift; }

private:
    std::array<std::uint16_t, 512> m_base;
    std::array<std::uint8_t, 512> m_shift;
};

} // namespace vyre::math
