#pragma once
// Test transformations whose answers are set by the test and whose evaluations are
// counted: one for the renderer's chains, one standing in for a scene-store source.
#include <memory>

#include "engine/core/basic_observable.h"
#include "engine/graphics/rendering/transformation.h"
#include "engine/scenestore/transformation.h"

namespace vyre::graphics::rendering::testing {

inline math::matrix4 translation(float x, float y, float z) {
    math::matrix4 m = math::matrix4::identity();
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return m;
}

class counting_transformation final : public transformation {
public:
    explicit counting_transformation(const math::matrix4& matrix = math::matrix4::identity())
        : matrix(matrix) {}

    void matrix_at(float, matrix_accumulator& out) override {
        ++evaluations;
        if (!identity) {
            out.multiply(matrix);
        }
    }
    bool is_animated() const override { return animated; }
    bool is_identity() const override { return identity; }
    bool is_user_driven() const override { return user_driven; }
    observable<transformation_state_changed>& state_observable() override { return state; }
    std::shared_ptr<transformation> clone() const override {
        return std::make_shared<counting_transformation>(matrix);
    }

    math::matrix4 matrix;
    bool animated = false;
    bool identity = false;
    bool user_driven = false;
    int evaluations = 0;
    basic_observable<transformation_state_changed> state;
};

// A scene-store transformation translating by (time, 0, 0) plus a fixed offset.
class counting_scenestore_transformation final : public scenestore::transformation {
public:
    explicit counting_scenestore_transformation(bool animated, const math::matrix4& offset)
        : m_animated(animated), m_offset(offset) {}

    math::matrix4 matrix_at(float time) const override {
        ++evaluations;
        math::matrix4 m = m_offset;
        m(0, 3) += time;
        return m;
    }
    void read(scenestore::iff_chunk_reader&, scenestore::read_context&) override {}
    void write(scenestore::iff_chunk_writer&, scenestore::write_context&) const override {}
    bool is_animated() const override { return m_animated; }

    mutable int evaluations = 0;

private:
    bool m_animated;
    math::matrix4 m_offset;
};

} // namespace vyre::graphics::rendering::testing
