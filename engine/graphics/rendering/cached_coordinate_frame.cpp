#include "engine/graphics/rendering/cached_coordinate_frame.h"

namespace vyre::graphics::rendering {

void cached_coordinate_frame::update(const coordinate_frame& source) {
    if (!m_used) {
        return;
    }
    // The inverse first: a singular source leaves this copy as it was.
    const math::matrix4& inverse = source.world_to_local();
    m_local_to_world = source.local_to_world();
    m_world_to_local = inverse;
    m_changed.notify(coordinate_frame_changed{});
}

const math::matrix4& cached_coordinate_frame::local_to_world() const {
    m_used = true;
    return m_local_to_world;
}

const math::matrix4& cached_coordinate_frame::world_to_local() const {
    m_used = true;
    return m_world_to_local;
}

} // namespace vyre::graphics::rendering
