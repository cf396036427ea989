#include "engine/graphics/rendering/scenestore_transformation.h"

#include "engine/scenestore/transformation.h"

namespace vyre::graphics::rendering {

scenestore_transformation::scenestore_transformation(
    std::shared_ptr<scenestore::transformation> source)
    : m_source(std::move(source)), m_animated(m_source != nullptr && m_source->is_animated()) {}

void scenestore_transformation::matrix_at(float time, matrix_accumulator& out) {
    if (m_source == nullptr) {
        out.is_identity = true;
        return;
    }
    if (!m_cache_valid || (m_animated && time != m_cached_time)) {
        m_cached = m_source->matrix_at(time);
        m_cached_time = time;
        m_cache_valid = true;
    }
    // The chain evaluates every link into a fresh accumulator and skips the ones still
    // marked the identity, so the mark must go with the matrix.
    out.matrix = m_cached;
    out.is_identity = false;
}

std::shared_ptr<transformation> scenestore_transformation::clone() const {
    return std::make_shared<scenestore_transformation>(m_source);
}

} // namespace vyre::graphics::rendering
