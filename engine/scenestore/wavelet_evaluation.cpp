#include "engine/scenestore/wavelet_evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scenestore/numeric.h"

namespace vyre::scenestore {

float uniform_sample_at(const std::vector<float>& samples, const uniform_timing& timing, float t) {
    if (samples.empty()) {
        return 0.0f;
    }
    const auto last = static_cast<std::int64_t>(samples.size() - 1);
    const float span = static_cast<float>(last) * timing.duration;
    // The remainder is of t itself, not of t - start: a cyclic sequence that does not start
    // at 0 is phase-shifted, and files depend on that.
    if (timing.cyclic && span > 0.0f && std::isfinite(span)) {
        t = timing.start + std::fmod(t, span);
    }
    if (t < timing.start) {
        return samples.front();
    }
    if (t > timing.start + span) {
        return samples.back();
    }
    const float g = (t - timing.start) * timing.inverse_duration;
    if (!std::isfinite(g)) {
        return g > 0.0f ? samples.back() : samples.front();
    }
    const float m = std::floor(g);
    const std::int64_t index = saturating_trunc_i64(m);
    const std::int64_t i0 = std::clamp<std::int64_t>(index, 0, last);
    const std::int64_t i1 = std::clamp<std::int64_t>(index, -1, last - 1) + 1;
    const float s0 = samples[static_cast<std::size_t>(i0)];
    const float s1 = samples[static_cast<std::size_t>(i1)];
    return s0 + (s1 - s0) * (g - m);
}

} // namespace vyre::scenestore
