/*
 * Evaluates, loads, saves and simplifies the individual kinds of transformation. Most kinds take
 * their animatable values at the requested time and turn them into a matrix through the helpers at
 * the top. A sequence combines its elements by calling their multiply functions, and it simplifies
 * each element while reading, which drops identities and lets an oriented scaling cache its
 * matrix. In each kind, read and write must agree on the nesting of chunks and on the order of the
 * values inside them.
 */
#include "engine/scenestore/transformation_kinds.h"

#include <cmath>

#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/value_source_io.h"

namespace vyre::scenestore {

namespace {

math::matrix4 translation_matrix(const float3& offset) {
    math::matrix4 m = math::matrix4::identity();
    for (std::size_t i = 0; i < 3; ++i) {
        m(i, 3) = offset[i];
    }
    return m;
}

math::matrix4 diagonal(const float3& factors) {
    math::matrix4 m = math::matrix4::identity();
    for (std::size_t i = 0; i < 3; ++i) {
        m(i, i) = factors[i];
    }
    return m;
}

// Matrices act on column vectors, so the x rotation takes effect first and the z rotation last.
// For angles (0, 0, pi/2), cz is about 0 and sz is 1, which turns the x axis (1, 0, 0) into the y
// axis (0, 1, 0).
math::matrix4 euler_matrix(const float3& angles) {
    const float cx = std::cos(angles[0]), sx = std::sin(angles[0]);
    const float cy = std::cos(angles[1]), sy = std::sin(angles[1]);
    const float cz = std::cos(angles[2]), sz = std::sin(angles[2]);
    math::matrix4 rx = math::matrix4::identity();
    rx(1, 1) = cx; rx(1, 2) = -sx; rx(2, 1) = sx; rx(2, 2) = cx;
    math::matrix4 ry = math::matrix4::identity();
    ry(0, 0) = cy; ry(0, 2) = sy; ry(2, 0) = -sy; ry(2, 2) = cy;
    math::matrix4 rz = math::matrix4::identity();
    rz(0, 0) = cz; rz(0, 1) = -sz; rz(1, 0) = sz; rz(1, 1) = cz;
    return rz * ry * rx;
}

// The formulas below give a pure rotation only for unit length, hence the division by n. For
// example (0, 0, 2, 2) becomes about (0, 0, 0.707, 0.707), so m(0, 0) is 0 and m(1, 0) is 1: a
// quarter turn about z. The test on n avoids dividing by zero; an all-zero input leaves the upper
// 3x3 at zero.
math::matrix4 quaternion_matrix(float4 q) {
    const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (n != 0.0f) {
        for (std::size_t i = 0; i < 4; ++i) q[i] /= n;
    }
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    math::matrix4 m = math::matrix4::identity();
    m(0, 0) = x * x - y * y - z * z + w * w;
    m(0, 1) = 2 * (x * y - w * z);
    m(0, 2) = 2 * (x * z + w * y);
    m(1, 0) = 2 * (x * y + w * z);
    m(1, 1) = y * y - x * x - z * z + w * w;
    m(1, 2) = 2 * (y * z - w * x);
    m(2, 0) = 2 * (x * z - w * y);
    m(2, 1) = 2 * (y * z + w * x);
    m(2, 2) = z * z - x * x - y * y + w * w;
    return m;
}

float3 clamped(float3 factors) {
    for (std::size_t i = 0; i < 3; ++i) factors[i] = clamp_scale_factor(factors[i]);
    return factors;
}

// The constancy test comes first because only then does the value at time 0 stand for all times;
// an animated source that merely starts at the wanted value doesn't count.
template <typename V>
bool is_constant_equal(const animatable_value<V>& value, const V& wanted) {
    return value.typed_source()->is_constant() && value.value(0.0f) == wanted;
}

void write_amount(iff_chunk_writer& chunk, const std::shared_ptr<animatable_value_source_base>& source,
                  write_context& context) {
    iff_chunk_writer amount = chunk.begin(chunk_id("AMNT"));
    write_animatable_value_source(amount, source, context);
    amount.end_chunk();
}

} // namespace

// The sign survives, so a mirroring factor still mirrors: 0.004 becomes 0.01, -0.004 becomes
// -0.01, and -0.5 is returned unchanged. Zero of either sign becomes 0.01.
float clamp_scale_factor(float factor) {
    if (std::fabs(factor) >= 0.01f) {
        return factor;
    }
    return factor >= 0.0f ? 0.01f : -0.01f;
}

template <typename V>
void amount_transformation<V>::read(iff_chunk_reader& chunk, read_context& context) {
    // Children with other ids are skipped. Without an "AMNT" the amount keeps the source it had,
    // and with several the last one wins.
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        if (child.id() == chunk_id("AMNT")) {
            m_amount.set_source(read_animatable_value_source(child, context));
        }
    });
}

template <typename V>
void amount_transformation<V>::write(iff_chunk_writer& chunk, write_context& context) const {
    write_amount(chunk, m_amount.source(), context);
}

// The template bodies are defined here and the header declares these two instantiations extern, so
// a kind with another vector type needs its own line here.
template class amount_transformation<float3>;
template class amount_transformation<float4>;

math::matrix4 translation::matrix_at(float time) const {
    return translation_matrix(amount().value(time));
}

// Equals the full product T x m as long as m's last row is (0, 0, 0, 1), because then the offset
// reaches column 3 alone. With (1, 2, 3) in that column, an offset of (10, 0, 0) gives (11, 2, 3).
void translation::multiply_left(math::matrix4& m, float time) const {
    const float3 offset = amount().value(time);
    for (std::size_t i = 0; i < 3; ++i) {
        m(i, 3) += offset[i];
    }
}

math::matrix4 rotation::matrix_at(float time) const { return euler_matrix(amount().value(time)); }

// Only constant zero angles count as the identity; a constant full turn is kept.
std::shared_ptr<transformation> rotation::simplify(const std::shared_ptr<transformation>& self) {
    return is_constant_equal(amount(), float3{0.0f, 0.0f, 0.0f}) ? nullptr : self;
}

math::matrix4 rotation_quaternion::matrix_at(float time) const {
    return quaternion_matrix(amount().value(time));
}

// Compares the stored value before normalisation, so a constant (0, 0, 0, 2) is kept although its
// matrix is the identity.
std::shared_ptr<transformation> rotation_quaternion::simplify(
    const std::shared_ptr<transformation>& self) {
    return is_constant_equal(amount(), float4{0.0f, 0.0f, 0.0f, 1.0f}) ? nullptr : self;
}

math::matrix4 scaling::matrix_at(float time) const { return diagonal(clamped(amount().value(time))); }

math::matrix4 matrix_scaling::matrix_at(float time) const {
    math::matrix4 m = math::matrix4::identity();
    for (std::size_t i = 0; i < 9; ++i) {
        // Index 5 lands in row 1, column 2. Unlike the other scalings, these values aren't
        // clamped, as they may be off-diagonal entries where zero is normal.
        m(i / 3, i % 3) = m_values[i].value(time);
    }
    return m;
}

void matrix_scaling::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        if (child.id() == chunk_id("AMNT")) {
            // One "AMNT" holds all nine sources one after another, so this loop must visit the
            // values in the same order as write.
            for (animatable_value<float>& value : m_values) {
                value.set_source(read_animatable_value_source(child, context));
            }
        }
    });
}

void matrix_scaling::write(iff_chunk_writer& chunk, write_context& context) const {
    iff_chunk_writer amount = chunk.begin(chunk_id("AMNT"));
    for (const animatable_value<float>& value : m_values) {
        write_animatable_value_source(amount, value.source(), context);
    }
    amount.end_chunk();
}

bool matrix_scaling::is_animated() const {
    for (const animatable_value<float>& value : m_values) {
        if (!value.typed_source()->is_constant()) return true;
    }
    return false;
}

math::matrix4 oriented_scaling::rotation_at(float time) const {
    return m_rotation ? m_rotation->matrix_at(time) : math::matrix4::identity();
}

// Once simplify has filled the cache, time no longer matters. Otherwise the scaling is applied
// along the axes of r: transpose(r) turns them onto the coordinate axes, the diagonal scales, and
// r turns them back. This relies on r being a pure rotation, whose transpose is its inverse.
math::matrix4 oriented_scaling::matrix_at(float time) const {
    if (m_cached) {
        return m_cache;
    }
    const math::matrix4 r = rotation_at(time);
    return r * diagonal(clamped(m_amount.value(time))) * math::transpose(r);
}

void oriented_scaling::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        // This "ROTA" is a wrapper around a complete transformation chunk, whose own id chooses
        // the kind; it isn't the body of a rotation object.
        if (child.id() == chunk_id("ROTA")) {
            m_rotation = read_transformation(child, context);
        } else if (child.id() == chunk_id("AMNT")) {
            m_amount.set_source(read_animatable_value_source(child, context));
        }
    });
}

void oriented_scaling::write(iff_chunk_writer& chunk, write_context& context) const {
    // No wrapper is written without a rotation, and reading such a chunk back leaves the pointer
    // empty, which again means the identity.
    if (m_rotation) {
        iff_chunk_writer wrapper = chunk.begin(chunk_id("ROTA"));
        write_transformation(wrapper, *m_rotation, context);
        wrapper.end_chunk();
    }
    write_amount(chunk, m_amount.source(), context);
}

// An animated amount rules out both shortcuts. The simplified rotation serves only to detect the
// identity; m_rotation itself stays, so write still emits the original parts. With no rotation,
// constant factors (1, 1, 1) give an empty pointer, while (2, 1, 1) caches diag(2, 1, 1, 1) and
// returns self.
std::shared_ptr<transformation> oriented_scaling::simplify(const std::shared_ptr<transformation>& self) {
    if (!m_amount.typed_source()->is_constant()) {
        return self;
    }
    const std::shared_ptr<transformation> simple_rotation =
        m_rotation ? m_rotation->simplify(m_rotation) : nullptr;
    const float3 factors = m_amount.value(0.0f);
    if (!simple_rotation && factors == float3{1.0f, 1.0f, 1.0f}) {
        return nullptr;
    }
    // An animated rotation can't be frozen at time 0, so it is still evaluated for each call of
    // matrix_at.
    if (!m_rotation || !m_rotation->is_animated()) {
        const math::matrix4 r = rotation_at(0.0f);
        m_cache = r * diagonal(factors) * math::transpose(r);
        m_cached = true;
    }
    return self;
}

void constant_matrix_transformation::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        // The chunk of this kind contains a child with the same id, and the child holds the
        // numbers.
        if (child.id() == chunk_id("CMTN")) {
            // Filled in a local first, so a read that throws midway leaves m_matrix untouched.
            // Index 7 goes to row 1, column 3, the y translation.
            math::matrix4 m{};
            for (std::size_t i = 0; i < 16; ++i) {
                m(i / 4, i % 4) = child.read_f32();
            }
            m_matrix = m;
        }
    });
}

void constant_matrix_transformation::write(iff_chunk_writer& chunk, write_context&) const {
    iff_chunk_writer body = chunk.begin(chunk_id("CMTN"));
    for (std::size_t i = 0; i < 16; ++i) {
        body.write_f32(m_matrix(i / 4, i % 4));
    }
    body.end_chunk();
}

// Works from the last element to the first, so that each step is a multiply_left, which a
// translation does with three additions. For elements A, B, C the matrix goes from C to B x C to A
// x B x C. Elements must not be null.
math::matrix4 transformation_sequence::matrix_at(float time) const {
    if (m_elements.empty()) {
        return math::matrix4::identity();
    }
    math::matrix4 m = m_elements.back()->matrix_at(time);
    for (auto element = std::next(m_elements.rbegin()); element != m_elements.rend(); ++element) {
        (*element)->multiply_left(m, time);
    }
    return m;
}

// Runs front to back, giving m x T0 x T1 and so on without building the sequence's own matrix; an
// empty sequence leaves m unchanged.
void transformation_sequence::multiply_right(math::matrix4& m, float time) const {
    for (const std::shared_ptr<transformation>& element : m_elements) {
        element->multiply_right(m, time);
    }
}

void transformation_sequence::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        if (child.id() == chunk_id("TRAN")) {
            std::shared_ptr<transformation> element = read_transformation(child, context);
            // An identity comes back as an empty pointer and is left out, which doesn't alter the
            // product. A sequence written again may therefore have fewer "TRAN" chunks than the
            // one read.
            element = element->simplify(element);
            if (element) {
                m_elements.push_back(std::move(element));
            }
        }
    });
}

void transformation_sequence::write(iff_chunk_writer& chunk, write_context& context) const {
    for (const std::shared_ptr<transformation>& element : m_elements) {
        // The "TRAN" wrapper marks one element, whatever its kind; the element's own id is on the
        // chunk inside.
        iff_chunk_writer wrapper = chunk.begin(chunk_id("TRAN"));
        write_transformation(wrapper, *element, context);
        wrapper.end_chunk();
    }
}

bool transformation_sequence::is_animated() const {
    for (const std::shared_ptr<transformation>& element : m_elements) {
        if (element->is_animated()) return true;
    }
    return false;
}

} // namespace vyre::scenestore
