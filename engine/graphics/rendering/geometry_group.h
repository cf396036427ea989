#pragma once
// One level of the draw-call scene: the greebles of one subtree, which become visible
// together at one time of the timeline. The scene sorts its groups by that time, so levels
// are drawn and enabled in the order in which they appear.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/shader_parameter.h"

namespace vyre::graphics::rendering {

class geometry;

class geometry_group {
public:
    // The sort key is the time of the first true sample of the visibility's step sequence;
    // -1 without a visibility source (the default group) or without a true sample. The
    // visibility is read here and not kept. Throws any_error "Not greeble" for a constant
    // visibility, and graphics_error naming `head` for a source that is not a scene-store
    // step sequence or a first visible time that is not finite.
    geometry_group(parameter<bool> visibility, bool reference, std::string_view head);

    std::vector<std::shared_ptr<geometry>>& items() { return m_items; }
    const std::vector<std::shared_ptr<geometry>>& items() const { return m_items; }
    float sort_key() const { return m_sort_key; }
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled) { m_enabled = enabled; }
    int draw_count() const { return m_draw_count; }
    void set_draw_count(int count) { m_draw_count = count; }
    // The group whose last geometry fixes the reference pose of the camera constants.
    bool is_reference() const { return m_reference; }

private:
    std::vector<std::shared_ptr<geometry>> m_items;
    float m_sort_key = -1.0f;
    bool m_enabled = true;
    int m_draw_count = 0;
    bool m_reference;
};

} // namespace vyre::graphics::rendering
