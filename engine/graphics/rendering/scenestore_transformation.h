#pragma once
// A scene-store item's local transformation as a link of the renderer's chains. The
// matrix is kept for the last time asked; a static transformation is evaluated once, at
// the first time asked.
#include <memory>

#include "engine/core/basic_observable.h"
#include "engine/graphics/rendering/transformation.h"

namespace vyre::scenestore {
class transformation;
}

namespace vyre::graphics::rendering {

class scenestore_transformation final : public transformation {
public:
    // An empty source is the identity.
    explicit scenestore_transformation(std::shared_ptr<scenestore::transformation> source);

    // With a source the accumulator takes the matrix and is no longer the identity;
    // without one it is marked the identity and its values are left alone.
    void matrix_at(float time, matrix_accumulator& out) override;
    bool is_animated() const override { return m_animated; }
    bool is_identity() const override { return m_source == nullptr; }
    bool is_user_driven() const override { return false; }
    observable<transformation_state_changed>& state_observable() override { return m_state; }
    // Shares the source; the copy has a cache and observers of its own.
    std::shared_ptr<transformation> clone() const override;

    const std::shared_ptr<scenestore::transformation>& source() const { return m_source; }

private:
    std::shared_ptr<scenestore::transformation> m_source;
    bool m_animated;
    float m_cached_time = 0.0f;
    bool m_cache_valid = false;
    math::matrix4 m_cached = math::matrix4::identity();
    basic_observable<transformation_state_changed> m_state;
};

} // namespace vyre::graphics::rendering
