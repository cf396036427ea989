/*
 * Derives a group's sort key from its visibility while the group is constructed. The source is
 * narrowed step by step, from a scene-store parameter to a step sequence, and a source that fails
 * a step ends construction with an exception.
 */
#include "engine/graphics/rendering/geometry_group.h"

#include <cmath>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/rendering/scenestore_parameter_source.h"
#include "engine/scenestore/sample_sequence_value_source.h"

namespace vyre::graphics::rendering {
namespace {

[[noreturn]] void fail(std::string_view head, const std::string& text) {
    throw graphics_error(text + " (group \"" + std::string(head) + "\").");
}

// The time of the first true sample, or -1 when the group never shows.
float first_visible_time(const parameter<bool>& visibility, std::string_view head) {
    const auto source =
        std::dynamic_pointer_cast<scenestore_parameter_source<bool>>(visibility.source());
    if (source == nullptr) {
        fail(head, "Visibility parameter is not a scene-store parameter");
    }
    if (source->is_constant()) {
        throw exceptions::any_error("Not greeble");
    }
    const auto steps =
        std::dynamic_pointer_cast<scenestore::non_uniform_sample_sequence_value_source<bool>>(
            source->animatable_value().typed_source());
    if (steps == nullptr) {
        fail(head, "Visibility parameter is not a sample sequence");
    }
    // Takes the first true sample in stored order: (0, false), (2.5, true), (4, false) gives 2.5.
    // Later changes back to hidden play no part.
    for (const auto& [time, visible] : steps->samples()) {
        if (visible) {
            return time;
        }
    }
    return -1.0f;
}

} // namespace

geometry_group::geometry_group(parameter<bool> visibility, bool reference, std::string_view head)
    : m_reference(reference) {
    // The default group leaves here with its key still -1, which sorts it before groups that
    // appear at time zero or later.
    if (!visibility.has_source()) {
        return;
    }
    m_sort_key = first_visible_time(visibility, head);
    // The key orders the scene's sort; a NaN would break its ordering.
    if (!std::isfinite(m_sort_key)) {
        fail(head, "Visibility turns on at a time that is not finite");
    }
}

} // namespace vyre::graphics::rendering
