#pragma once
// The drawing side of a loading screen: its image, badge and bar textures, one collection
// of rectangles (image, badge, bar background, bar slices) and the frame that shows them.
// A frame is window contents of its own: it opens and closes its command list and render
// pass and ends with the target ready to present.
//
// The textures live exactly as long as the contents: destroy the contents when the screen
// is hidden, before the next stage loads (Vulkan reclaims image memory only then).
// While alive it holds the 1 ms timer resolution; its destructor logs "tick count: " and the
// milliseconds it lived.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/timer.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/tools/static_textured_2d_rectangle_collection.h"
#include "engine/graphics/tools/textured_rectangle_renderer.h"
#include "engine/graphics/viewport.h"
#include "engine/ui/loading_screen_description.h"
#include "engine/ui/loading_screen_layout.h"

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

// What one frame shows: the curve values of the image and the badge, the steps done so far
// and the colour the screen fades from.
struct loading_screen_frame {
    float image = 0.0f;
    float badge = 0.0f;
    std::int64_t steps = 0;
    std::uint32_t fade_colour = 0;
};

class loading_screen_contents {
public:
    // Loads the three textures through the registered texture loader. The loader's and the
    // renderer's errors propagate.
    loading_screen_contents(graphics::device& owner, const globals& registry,
                            const loading_screen_description& description);
    ~loading_screen_contents();
    loading_screen_contents(const loading_screen_contents&) = delete;
    loading_screen_contents& operator=(const loading_screen_contents&) = delete;

    // Lays the screen out in size[0] x size[1] and draws it in `area`. Rebuilds the
    // rectangles: call it only where no frame in flight reads the old ones.
    void resize(const graphics::viewport& area, const int size[2]);
    // One whole frame into `target` on the device's immediate context: clear to the fade's
    // colour, then image, badge, bar background and filled slices. Only the clear before the
    // first resize.
    void draw(graphics::device_context& context, graphics::texture& target,
              const loading_screen_frame& frame);

    const vyre::timer& clock() const { return m_timer; }
    const loading_screen_description& description() const { return m_description; }
    // Null before the first resize.
    const graphics::tools::static_textured_2d_rectangle_collection* rectangles() const {
        return m_rectangles.get();
    }
    const loading_screen_layout& layout() const { return m_layout; }

private:
    void begin_frame(graphics::device_context& context, graphics::texture& target,
                     const loading_screen_frame& frame);
    void draw_rectangles(graphics::device_context& context, const loading_screen_frame& frame);
    void end_frame(graphics::device_context& context, graphics::texture& target);
    void add_rectangle(const layout_rectangle& place, float u0, float u1);

    vyre::timer m_timer;
    graphics::device* m_device;
    graphics::platform m_platform;
    const symbol_table* m_symbols;
    loading_screen_description m_description;
    std::shared_ptr<graphics::texture> m_image;
    std::shared_ptr<graphics::texture> m_badge;
    std::shared_ptr<graphics::texture> m_bar;
    graphics::tools::textured_rectangle_renderer m_renderer;
    std::unique_ptr<graphics::tools::static_textured_2d_rectangle_collection> m_rectangles;
    loading_screen_layout m_layout;
    graphics::pixel_size m_size;
    std::optional<graphics::viewport_object> m_viewport;
};

} // namespace vyre::ui
