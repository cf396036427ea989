#pragma once
// Smooth scalar curves of Bezier keys with handles in time and value. Body: "EXPM" i32
// extrapolation mode; "SAMP" keys of seven f32 each up to the chunk end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/bezier_curve.h"

namespace vyre::scenestore {

template <typename T>
class cubic_bezier_sequence_value_source;

template <>
class cubic_bezier_sequence_value_source<float> : public animatable_value_source<float> {
public:
    const std::vector<bezier_key>& keys() const { return m_keys; }
    const bezier_range& range() const { return m_range; }
    std::int32_t mode() const { return m_mode; }
    void set_mode(std::int32_t mode) { m_mode = mode; }
    // Taken in the order given; lookups assume ascending times.
    void set_keys(std::vector<bezier_key> keys);

    std::unique_ptr<animatable_value_source_base> clone() const override;
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    float value_at(float time) const override;

private:
    std::vector<bezier_key> m_keys;
    std::int32_t m_mode = 0;
    bezier_range m_range;
};

} // namespace vyre::scenestore
