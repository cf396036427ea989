/*
 * Writes the stored pose over whatever the accumulator held, the same for every time asked, and
 * marks it as not identity.
 */
#include "engine/graphics/player/free_view_transformation.h"

namespace vyre::graphics::player {

void free_view_transformation::matrix_at(float, rendering::matrix_accumulator& out) {
    out.matrix = m_matrix;
    out.is_identity = false;
}

std::shared_ptr<rendering::transformation> free_view_transformation::clone() const {
    return std::make_shared<free_view_transformation>();
}

} // namespace vyre::graphics::player
