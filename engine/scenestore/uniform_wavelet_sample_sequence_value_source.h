#pragma once
// Long, densely sampled curves stored as the coefficients of a cubic interpolating wavelet
// transform of uniformly spaced samples, with runs of zero coefficients left out. All
// samples are decoded once, when the source is read; evaluation interpolates linearly
// between neighbours, optionally cyclic.
//
// Body: "STRT" f32 start, "SDUR" f32 sample duration, "SIZE" u32 sample count, "CYCL" one
// byte, "COEF" f32 values of the stored runs, "BLKS" u32 first index and u32 count per run.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/block_sparse_array.h"
#include "engine/scenestore/wavelet.h"
#include "engine/scenestore/wavelet_evaluation.h"

namespace vyre::scenestore {

namespace detail {

// "Too many values in block (<count>, only <needed> values needed)"
class too_many_values_in_block : public exceptions::contextual_exception {
public:
    too_many_values_in_block(std::int64_t count, std::int64_t needed);
};

// "Invalid value count in block (<count>, <available> values available)"
class invalid_value_count_in_block : public exceptions::contextual_exception {
public:
    invalid_value_count_in_block(std::int64_t count, std::int64_t available);
};

} // namespace detail

template <typename W, typename T>
class uniform_wavelet_sample_sequence_value_source;

template <>
class uniform_wavelet_sample_sequence_value_source<math::wavelet::cubic_traits, float>
    : public animatable_value_source<float> {
public:
    // The sample count is decoded eagerly from a sparse array, so a few bytes could ask for
    // any amount of memory and time: more samples than this are refused. 2^22 is 16 MiB of
    // floats and about a quarter of a second to decode; an hour of 30 fps motion is about
    // 10^5 samples.
    static constexpr std::uint64_t max_samples = std::uint64_t{1} << 22;

    const uniform_timing& timing() const { return m_timing; }
    const std::shared_ptr<const block_sparse_array<float>>& coefficients() const {
        return m_coefficients;
    }
    // Decoded samples of level 0 (empty before reading).
    const std::vector<float>& samples() const;

    // Sets the coefficients and decodes them, as reading does.
    void assign(const uniform_timing& timing,
                std::shared_ptr<const block_sparse_array<float>> coefficients);

    std::unique_ptr<animatable_value_source_base> clone() const override;
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    float value_at(float time) const override;

private:
    uniform_timing m_timing;
    std::shared_ptr<const block_sparse_array<float>> m_coefficients;
    // Never written after decoding, so clones share it.
    std::shared_ptr<const std::vector<float>> m_samples;
};

} // namespace vyre::scenestore
