#pragma once
// A copy of another frame's pose for a reader that only needs it when it looks: the copy
// is refreshed (and announced) only once something has read it.
#include "engine/core/basic_observable.h"
#include "engine/graphics/rendering/coordinate_frame.h"

namespace vyre::graphics::rendering {

class cached_coordinate_frame final : public observable_coordinate_frame {
public:
    // Copies both matrices of the source once this frame has been read, then notifies.
    // Reading the source's inverse can throw for a singular source.
    void update(const coordinate_frame& source);

    const math::matrix4& local_to_world() const override;
    const math::matrix4& world_to_local() const override;
    observable<coordinate_frame_changed>& changed_observable() override { return m_changed; }

    bool used() const { return m_used; }

private:
    math::matrix4 m_local_to_world = math::matrix4::identity();
    math::matrix4 m_world_to_local = math::matrix4::identity();
    basic_observable<coordinate_frame_changed> m_changed;
    mutable bool m_used = false;
};

} // namespace vyre::graphics::rendering
