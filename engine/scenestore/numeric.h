#pragma once
// Conversions of file-driven floats to integers. A plain cast of NaN, an infinity or an
// out-of-range value is undefined behaviour, and file data can hold any of them.
#include <cmath>
#include <cstdint>
#include <limits>

namespace vyre::scenestore {

// NaN gives 0; everything else is truncated toward zero and clamped to the int64 range.
inline std::int64_t saturating_trunc_i64(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // -2^63 and 2^63 are exact floats; the first is in range, the second is not.
    constexpr float limit = 9223372036854775808.0f;
    if (value >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

} // namespace vyre::scenestore
