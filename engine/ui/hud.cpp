#include "engine/ui/hud.h"

#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/threading_config.h"
#include "engine/graphics/tools/reference_to_clip.h"
#include "engine/ui/hud_layout.h"

namespace vyre::ui {

namespace {

// Where the three texts start on the panel: the pen on the baseline.
constexpr float frame_rate_x = 57.0f;
constexpr float draw_calls_x = 291.0f;
constexpr float platform_name_x = 462.0f;
constexpr float text_baseline = 36.5f;

template <typename T>
T& required(const globals& registry, const char* name) {
    T* value = registry.get<T>();
    if (value == nullptr) {
        throw exceptions::any_error(std::string("The HUD needs a registered ") + name);
    }
    return *value;
}

const globals& checked(const globals& registry) {
    required<graphics::platform>(registry, "vyre::graphics::platform");
    required<symbol_table>(registry, "vyre::symbol_table");
    required<graphics::threading_config>(registry, "vyre::graphics::threading_config");
    required<graphics::assets::texture_loader>(registry,
                                               "vyre::graphics::assets::texture_loader");
    return registry;
}

} // namespace

hud::hud(graphics::device& owner, const globals& registry)
    : m_platform(*checked(registry).get<graphics::platform>()),
      m_device(&owner),
      m_symbols(registry.get<symbol_table>()),
      m_platform_name(hud_platform_name(m_platform,
                                        registry.get<graphics::threading_config>()->multithreaded)),
      m_text_renderer(owner, registry, *m_symbols),
      m_panel_texture(registry.get<graphics::assets::texture_loader>()->load(panel_name)),
      m_rectangle_renderer(registry, 1) {}

hud::~hud() = default;

void hud::resize(const graphics::viewport& area, const int size[2]) {
    m_viewport = area;
    m_target_size = {size[0], size[1]};
    const graphics::texture_desc& texture = m_panel_texture->desc();
    const hud_panel panel =
        hud_panel_rectangle(size[0], size[1], static_cast<int>(texture.width),
                            static_cast<int>(texture.height));
    auto collection = std::make_unique<graphics::tools::static_textured_2d_rectangle_collection>(
        *m_symbols);
    collection->add(panel.left + panel.width / 2.0f, panel.top + panel.height / 2.0f,
                    panel.width / 2.0f, panel.height / 2.0f, 0.5f, 0.5f, 0.5f, 0.5f);
    collection->build(*m_device);
    m_panel = std::move(collection);
    m_rectangle_renderer.set_constant_section(m_panel_texture->shader_resource_view());
    m_rectangle_renderer.bind_parameters(*m_panel, 0);
    m_viewport_state.emplace(*m_device, m_viewport);
}

void hud::draw(graphics::device_context& context, graphics::native_render_target_view target) {
    if (!m_panel || !m_viewport_state) {
        if (!m_unsized_draw_logged) logging::log("HUD: drawn before its first resize; skipped");
        m_unsized_draw_logged = true;
        return;
    }
    const float offset = hud_slide_offset(time, slide_duration,
                                          static_cast<int>(m_panel_texture->desc().height));
    context.state.use_one_render_target();
    context.state.render_targets[0] = target;
    m_rectangle_renderer.set_alpha(1.0f);
    const math::matrix4 matrix = graphics::tools::reference_to_clip(
        static_cast<float>(m_target_size.width), static_cast<float>(m_target_size.height),
        offset, m_platform);
    m_rectangle_renderer.set_reference_to_view_clip(&matrix.elements[0][0]);
    context.set_viewport(m_viewport_state->native());
    m_rectangle_renderer.draw(context, *m_panel);
    draw_texts(context, offset);
}

void hud::draw_texts(graphics::device_context& context, float offset) {
    const graphics::texture_desc& texture = m_panel_texture->desc();
    const hud_panel panel =
        hud_panel_rectangle(m_target_size.width, m_target_size.height,
                            static_cast<int>(texture.width), static_cast<int>(texture.height));
    const float left = static_cast<float>(panel.left);
    const float baseline = static_cast<float>(panel.top) + offset + text_baseline;
    const auto text = [&](const std::string& line, float x) {
        m_text_renderer.draw_text(line, left + x, baseline, 1.0f, m_target_size,
                                  *m_viewport_state, context);
    };
    text(format_frame_rate(frame_rate), frame_rate_x);
    text(format_draw_calls(draw_calls), draw_calls_x);
    text(m_platform_name, platform_name_x);
}

} // namespace vyre::ui
