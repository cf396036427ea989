#pragma once
// Value sources of samples at non-uniform times: steps (bool, int, unsigned int, float)
// and straight lines (float). Body: "EXPM" i32 extrapolation mode; "SAMP" pairs of f32
// time and value up to the chunk end.
#include <cstdint>
#include <memory>

#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/sample_sequence.h"

namespace vyre::scenestore {

namespace detail {

template <typename T>
void read_sequence_body(iff_chunk_reader& chunk, read_context& context,
                        sample_sequence<T>& sequence, std::int32_t& mode);
template <typename T>
void write_sequence_body(iff_chunk_writer& chunk, const sample_sequence<T>& sequence,
                         std::int32_t mode);

} // namespace detail

// Shared state and file form of both kinds; only the evaluation differs.
template <typename T, typename Derived>
class sample_sequence_source : public animatable_value_source<T> {
public:
    using map_type = typename sample_sequence<T>::map_type;

    const map_type& samples() const { return m_sequence.samples(); }
    const sample_range<T>& range() const { return m_sequence.range(); }
    std::int32_t mode() const { return m_mode; }
    void set_mode(std::int32_t mode) { m_mode = mode; }
    void set_samples(map_type samples) { m_sequence.replace(std::move(samples)); }

    std::unique_ptr<animatable_value_source_base> clone() const override {
        auto copy = std::make_unique<Derived>();
        copy->m_sequence = m_sequence;
        copy->m_mode = m_mode;
        return copy;
    }
    void read(iff_chunk_reader& chunk, read_context& context) override {
        detail::read_sequence_body(chunk, context, m_sequence, m_mode);
    }
    void write(iff_chunk_writer& chunk, write_context&) const override {
        detail::write_sequence_body(chunk, m_sequence, m_mode);
    }

protected:
    sample_sequence<T> m_sequence;
    std::int32_t m_mode = 0;
};

template <typename T>
class non_uniform_sample_sequence_value_source
    : public sample_sequence_source<T, non_uniform_sample_sequence_value_source<T>> {
public:
    T value_at(float time) const override { return this->m_sequence.step_value_at(time, this->m_mode); }
};

template <typename T>
class non_uniform_linear_sample_sequence_value_source
    : public sample_sequence_source<T, non_uniform_linear_sample_sequence_value_source<T>> {
public:
    T value_at(float time) const override {
        return this->m_sequence.linear_value_at(time, this->m_mode);
    }
};

} // namespace vyre::scenestore
