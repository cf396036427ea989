#pragma once
// What a sampled curve does outside its sampled range, and the cycle arithmetic of the
// repeating modes, shared by the sample sequences and the Bezier sequences.
#include <cmath>
#include <cstdint>

namespace vyre::scenestore {

// Stored as an i32 in files; any other stored value evaluates as clamp.
enum class extrapolation_mode : std::int32_t {
    clamp = 0,
    linear = 1,
    repeat = 2,
    repeat_with_offset = 3,
};

inline bool is_mode(std::int32_t stored, extrapolation_mode mode) {
    return stored == static_cast<std::int32_t>(mode);
}

// A time folded into the first cycle [t0, t0 + d) and the number of the cycle it came from.
struct cycle_position {
    float wrapped;
    float cycle;
};

// Everything stays in f32, exactly in this order: the cycle boundaries then fall on the
// sample times the files were authored against.
inline cycle_position wrap_cycle(float t, float t0, float d) {
    const float q = (t - t0) / d;
    const float k = std::floor(q);
    return {t0 + (q - k) * d, k};
}

// The repeating modes need a positive, finite period; otherwise they evaluate as clamp.
inline bool repeats(std::int32_t stored, float period) {
    const bool repeating = is_mode(stored, extrapolation_mode::repeat) ||
                           is_mode(stored, extrapolation_mode::repeat_with_offset);
    return repeating && period > 0.0f && std::isfinite(period);
}

} // namespace vyre::scenestore
