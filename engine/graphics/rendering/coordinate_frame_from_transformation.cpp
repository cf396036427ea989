/*
 * Keeps an item's world pose in step with its transformation chain. An update multiplies the chain
 * at the frame time, stores the product as the pose and as the head link's cache, and notifies;
 * the inverse is left until it is asked for. A change in a link only marks the pose stale, so the
 * new pose appears at the next update.
 */
#include "engine/graphics/rendering/coordinate_frame_from_transformation.h"

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics::rendering {

coordinate_frame_from_transformation::coordinate_frame_from_transformation(
    std::string name, std::shared_ptr<chained_transformation> chain,
    const math::matrix4& base_matrix)
    : m_name(std::move(name)), m_chain(std::move(chain)), m_base_matrix(base_matrix),
      m_local_to_world(base_matrix) {
    observe_chain();
}

void coordinate_frame_from_transformation::observe_chain() {
    for (chained_transformation* link = m_chain.get(); link != nullptr; link = link->next().get()) {
        m_connections.emplace_back(m_chain_observer,
                                   static_cast<observable<transformation_chain_modified>&>(*link));
    }
}

void coordinate_frame_from_transformation::set_parent(
    const coordinate_frame_from_transformation& parent) {
    // The old connections go first: observe_chain starts at the head again, which would otherwise
    // be connected twice.
    m_connections.clear();
    m_chain->set_next(parent.m_chain);
    observe_chain();
    m_chain->invalidate_cache();
    m_computed = false;
}

void coordinate_frame_from_transformation::update(float time) {
    // A static chain computed at time 1 returns here at time 2; an animated one recomputes at 2
    // and returns on a second call at 2.
    if (m_computed && !m_user_driven && (!m_animated || time == m_last_time)) {
        return;
    }
    m_last_time = time;
    matrix_accumulator product;
    m_chain->matrix_at(time, product);
    m_chain->set_cache(product.matrix, time);
    m_local_to_world = product.matrix;
    if (!m_computed) {
        read_chain_flags();
    }
    if (m_identity) {
        m_local_to_world = m_base_matrix;
    }
    m_computed = true;
    m_inverse_valid = false;
    m_changed.notify(coordinate_frame_changed{});
}

void coordinate_frame_from_transformation::read_chain_flags() {
    m_animated = m_chain->is_animated();
    m_identity = m_chain->is_identity();
    m_user_driven = m_chain->is_user_driven();
}

const math::matrix4& coordinate_frame_from_transformation::world_to_local() const {
    if (!m_inverse_valid) {
        const std::string message =
            "Local to world transformation matrix was not invertible at: " + m_name;
        try {
            m_world_to_local = math::invert(m_local_to_world, message);
        } catch (const math::matrix_not_invertible&) {
            throw graphics_error(message);
        }
        // Set only once the inversion has succeeded, so a singular pose throws again on each call.
        m_inverse_valid = true;
    }
    return m_world_to_local;
}

void coordinate_frame_from_transformation::transformation_chain_observer::on_notify(
    const transformation_chain_modified& event) {
    m_frame.m_computed = false;
    m_frame.m_animated = m_frame.m_animated || event.animated;
    m_frame.m_chain->invalidate_cache();
}

} // namespace vyre::graphics::rendering
