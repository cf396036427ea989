#pragma once
// The kinds of transformation and their chunk bodies.
//   TRAN, ROTA, RQTN, SCAL: "AMNT" one value-source chunk
//   MSCL: "AMNT" nine value-source chunks, row by row
//   OSCL: "ROTA" one transformation chunk, "AMNT" one value-source chunk
//   CMTN: "CMTN" 16 f32 row by row
//   TSEQ: "TRAN" per element, each holding one transformation chunk
#include <array>
#include <memory>
#include <vector>

#include "engine/core/math_vector.h"
#include "engine/scenestore/animatable_value.h"
#include "engine/scenestore/transformation.h"

namespace vyre::scenestore {

using float3 = math::vector<float, 3>;
using float4 = math::vector<float, 4>;

// Factors closer to zero than 0.01 become +-0.01, so that a scaled matrix stays invertible.
// NaN fails both tests and becomes -0.01.
float clamp_scale_factor(float factor);

// A kind whose whole state is one AMNT source of vector type V.
template <typename V>
class amount_transformation : public transformation {
public:
    animatable_value<V>& amount() { return m_amount; }
    const animatable_value<V>& amount() const { return m_amount; }

    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    bool is_animated() const override { return !m_amount.typed_source()->is_constant(); }

private:
    animatable_value<V> m_amount;
};

extern template class amount_transformation<float3>;
extern template class amount_transformation<float4>;

class translation : public amount_transformation<float3> {
public:
    math::matrix4 matrix_at(float time) const override;
    // Adds the offset to column 3; m's last row must be (0, 0, 0, 1).
    void multiply_left(math::matrix4& m, float time) const override;
};

// Angles in radians; Rz(z) x Ry(y) x Rx(x).
class rotation : public amount_transformation<float3> {
public:
    math::matrix4 matrix_at(float time) const override;
    std::shared_ptr<transformation> simplify(const std::shared_ptr<transformation>& self) override;
};

// (x, y, z, w), normalised unless all four are zero.
class rotation_quaternion : public amount_transformation<float4> {
public:
    math::matrix4 matrix_at(float time) const override;
    std::shared_ptr<transformation> simplify(const std::shared_ptr<transformation>& self) override;
};

class scaling : public amount_transformation<float3> {
public:
    math::matrix4 matrix_at(float time) const override;
};

// The upper 3x3 from nine values, row by row.
class matrix_scaling : public transformation {
public:
    std::array<animatable_value<float>, 9>& values() { return m_values; }
    const std::array<animatable_value<float>, 9>& values() const { return m_values; }

    math::matrix4 matrix_at(float time) const override;
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    bool is_animated() const override;

private:
    std::array<animatable_value<float>, 9> m_values;
};

// R x diag(s, 1) x transpose(R). Without a rotation, R is the identity.
class oriented_scaling : public transformation {
public:
    const std::shared_ptr<transformation>& rotation() const { return m_rotation; }
    void set_rotation(std::shared_ptr<transformation> rotation) { m_rotation = std::move(rotation); }
    animatable_value<float3>& amount() { return m_amount; }
    const animatable_value<float3>& amount() const { return m_amount; }
    bool is_cached() const { return m_cached; }

    math::matrix4 matrix_at(float time) const override;
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    // Only the amount counts; an animated rotation with a constant amount is not.
    bool is_animated() const override { return !m_amount.typed_source()->is_constant(); }
    // A constant amount is evaluated once, unclamped, into the cached matrix.
    std::shared_ptr<transformation> simplify(const std::shared_ptr<transformation>& self) override;

private:
    math::matrix4 rotation_at(float time) const;

    std::shared_ptr<transformation> m_rotation;
    animatable_value<float3> m_amount;
    math::matrix4 m_cache = math::matrix4::identity();
    bool m_cached = false;
};

class constant_matrix_transformation : public transformation {
public:
    constant_matrix_transformation() = default;
    explicit constant_matrix_transformation(const math::matrix4& matrix) : m_matrix(matrix) {}

    const math::matrix4& matrix() const { return m_matrix; }

    math::matrix4 matrix_at(float) const override { return m_matrix; }
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    bool is_animated() const override { return false; }

private:
    math::matrix4 m_matrix = math::matrix4::identity();
};

// T0 x T1 x ... x Tn-1; the identity when empty.
class transformation_sequence : public transformation {
public:
    std::vector<std::shared_ptr<transformation>>& elements() { return m_elements; }
    const std::vector<std::shared_ptr<transformation>>& elements() const { return m_elements; }

    math::matrix4 matrix_at(float time) const override;
    void multiply_right(math::matrix4& m, float time) const override;
    // Elements are simplified as they are read; identities are dropped.
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    bool is_animated() const override;

private:
    std::vector<std::shared_ptr<transformation>> m_elements;
};

} // namespace vyre::scenestore
