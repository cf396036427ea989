#pragma once
// The pose of the free camera: a transformation steered by the user through its
// controller, so frames over it recompute on every update.
#include <memory>

#include "engine/core/basic_observable.h"
#include "engine/graphics/player/free_view_controller.h"
#include "engine/graphics/rendering/transformation.h"

namespace vyre::graphics::player {

class free_view_transformation final : public rendering::transformation {
public:
    void matrix_at(float time, rendering::matrix_accumulator& out) override;
    bool is_animated() const override { return true; }
    bool is_identity() const override { return false; }
    bool is_user_driven() const override { return true; }
    observable<rendering::transformation_state_changed>& state_observable() override {
        return m_state;
    }
    // A free view in its starting pose, not a copy of this one.
    std::shared_ptr<rendering::transformation> clone() const override;

    const math::matrix4& matrix() const { return m_matrix; }
    free_view_controller& controller() { return m_controller; }
    const free_view_controller& controller() const { return m_controller; }

private:
    math::matrix4 m_matrix = math::matrix4::identity();
    basic_observable<rendering::transformation_state_changed> m_state;
    free_view_controller m_controller;
};

} // namespace vyre::graphics::player
