/*
 * Multiplies the transformations of an item and its ancestors into one matrix, walking from the
 * head link along each next link. The frame that holds the head asks for the product and then
 * hands it back as the head's cache. A change in one transformation is passed on to the observers
 * of that one link, so whoever depends on a whole chain has to observe each link in it.
 */
#include "engine/graphics/rendering/chained_transformation.h"

namespace vyre::graphics::rendering {

chained_transformation::chained_transformation(
    std::shared_ptr<rendering::transformation> transformation)
    : m_transformation(std::move(transformation)) {
    m_state.connect<transformation_state_changed>(*this, m_transformation->state_observable());
}

void chained_transformation::matrix_at(float time, matrix_accumulator& out) {
    if (!m_transformation->is_user_driven() && m_cache_valid && time == m_cache_time) {
        out.multiply(m_cache);
        return;
    }
    for (chained_transformation* link = this; link != nullptr; link = link->m_next.get()) {
        matrix_accumulator factor;
        link->m_transformation->matrix_at(time, factor);
        // Identity factors are skipped, so a chain of nothing but identities leaves the
        // accumulator as it was passed in.
        if (!factor.is_identity) {
            out.multiply(factor.matrix);
        }
    }
}

void chained_transformation::set_cache(const math::matrix4& product, float time) {
    m_cache = product;
    m_cache_time = time;
    m_cache_valid = true;
}

bool chained_transformation::is_animated() const {
    return any_link([](const rendering::transformation& t) { return t.is_animated(); });
}

bool chained_transformation::is_identity() const {
    return !any_link([](const rendering::transformation& t) { return !t.is_identity(); });
}

bool chained_transformation::is_user_driven() const {
    return any_link([](const rendering::transformation& t) { return t.is_user_driven(); });
}

void chained_transformation::on_notify(const transformation_state_changed& event) {
    notify(transformation_chain_modified{event.animated});
}

} // namespace vyre::graphics::rendering
