#pragma once
// Evaluation of uniformly spaced samples: linear interpolation between neighbours,
// optionally cyclic.
#include <vector>

namespace vyre::scenestore {

struct uniform_timing {
    float start = 0.0f;
    float duration = 1.0f;
    float inverse_duration = 1.0f;
    bool cyclic = false;
};

// No samples give 0. Degenerate timings (a zero or subnormal duration, a period that
// overflows) never turn into an index conversion of NaN or infinity: such times clamp to
// the first or the last sample.
float uniform_sample_at(const std::vector<float>& samples, const uniform_timing& timing, float t);

} // namespace vyre::scenestore
