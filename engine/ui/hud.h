#pragma once
// The overlay of every measured frame: a panel at the bottom centre that slides up into
// view during the first two seconds of playback, with the frame rate, the draw calls of the
// frame and the platform's name on it. Drawn on the immediate context inside the render
// pass the frame's final copy left open; it never begins a pass or counts a draw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/tools/static_textured_2d_rectangle_collection.h"
#include "engine/graphics/tools/text_renderer.h"
#include "engine/graphics/tools/textured_rectangle_renderer.h"
#include "engine/graphics/viewport.h"

namespace vyre {
class globals;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {
class device;
class device_context;
class texture;
} // namespace vyre::graphics

namespace vyre::ui {

class hud {
public:
    static constexpr const char* panel_name = "images/hud/hud.vyreasset";
    static constexpr double slide_duration = 2.0;

    // Looks up the platform, the symbol table, the threading configuration and the texture
    // loader; raises any_error naming a missing one, and "Unknown platform type" for a
    // platform outside 0 to 5. The loader's and the renderers' errors propagate.
    hud(graphics::device& owner, const globals& registry);
    // Releases the viewport object, the rectangle renderer, the panel, its texture and the
    // text renderer, in that order.
    ~hud();
    hud(const hud&) = delete;
    hud& operator=(const hud&) = delete;

    // The player's own resize arguments: the viewport it draws in and its rendering
    // resolution, which is the HUD's layout size. Rebuilds the panel: call it only where no
    // frame in flight reads the old one.
    void resize(const graphics::viewport& area, const int size[2]);
    // Into `target` on the context, inside its open render pass. Draws nothing before the
    // first resize.
    void draw(graphics::device_context& context, graphics::native_render_target_view target);

    const std::string& platform_name() const { return m_platform_name; }
    graphics::pixel_size target_size() const { return m_target_size; }

    // Set by the player before each draw.
    float frame_rate = 0.0f;
    float average_frame_rate = 0.0f;
    std::int64_t draw_calls = 0;
    float time = 0.0f;
    double duration = 60.0;

private:
    void draw_texts(graphics::device_context& context, float offset);

    graphics::platform m_platform;
    graphics::device* m_device;
    const symbol_table* m_symbols;
    std::string m_platform_name;
    graphics::tools::text_renderer m_text_renderer;
    std::shared_ptr<graphics::texture> m_panel_texture;
    std::unique_ptr<graphics::tools::static_textured_2d_rectangle_collection> m_panel;
    graphics::tools::textured_rectangle_renderer m_rectangle_renderer;
    graphics::viewport m_viewport{0, 0, 0, 0, 0, 1};
    graphics::pixel_size m_target_size;
    std::optional<graphics::viewport_object> m_viewport_state;
    bool m_unsized_draw_logged = false;
};

} // namespace vyre::ui
