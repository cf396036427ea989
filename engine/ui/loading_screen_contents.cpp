#include "engine/ui/loading_screen_contents.h"

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/tools/reference_to_clip.h"

namespace vyre::ui {

namespace {

// Renderer entries, each drawn once per frame.
constexpr int image_entry = 0;
constexpr int badge_entry = 1;
constexpr int bar_background_entry = 2;
constexpr int ticks_entry = 3;
constexpr int entry_count = 4;
// The first rectangle of the slices: after image, badge and bar background.
constexpr std::uint32_t first_slice = 3;
constexpr float bar_background_alpha = 0.3f;

bool records_command_lists(graphics::platform target) {
    return target == graphics::platform::vulkan || target == graphics::platform::directx12;
}

const graphics::assets::texture_loader& loader_of(const globals& registry) {
    return graphics::registered_service<graphics::assets::texture_loader>(registry,
                                                                          "texture loader");
}

} // namespace

loading_screen_contents::loading_screen_contents(graphics::device& owner,
                                                 const globals& registry,
                                                 const loading_screen_description& description)
    : m_timer(vyre::timer::multimedia_time),
      m_device(&owner),
      m_platform(graphics::registered_platform(registry)),
      m_symbols(&graphics::registered_service<symbol_table>(registry, "symbol table")),
      m_description(description),
      m_image(loader_of(registry).load(description.image_path)),
      m_badge(loader_of(registry).load(description.badge_path)),
      m_bar(loader_of(registry).load(description.progress_bar_path)),
      m_renderer(registry, entry_count) {}

loading_screen_contents::~loading_screen_contents() {
    logging::log("tick count: " + format_message("%1%", m_timer.elapsed()));
}

void loading_screen_contents::add_rectangle(const layout_rectangle& place, float u0, float u1) {
    m_rectangles->add(place.left + place.width / 2.0f, place.top + place.height / 2.0f,
                      place.width / 2.0f, place.height / 2.0f, (u0 + u1) / 2.0f, 0.5f,
                      (u1 - u0) / 2.0f, 0.5f);
}

void loading_screen_contents::resize(const graphics::viewport& area, const int size[2]) {
    m_size = {size[0], size[1]};
    m_layout = lay_out_loading_screen(static_cast<float>(size[0]), static_cast<float>(size[1]));
    m_rectangles =
        std::make_unique<graphics::tools::static_textured_2d_rectangle_collection>(*m_symbols);
    add_rectangle(m_layout.image, 0.0f, 1.0f);
    add_rectangle(m_layout.badge, 0.0f, 1.0f);
    add_rectangle(m_layout.bar, 0.0f, 1.0f);
    const int slices = bar_slices(m_description.progress_bar_tick_count);
    for (int i = 0; i < slices; ++i) {
        const float u0 = static_cast<float>(i) / slices;
        const float u1 = static_cast<float>(i + 1) / slices;
        layout_rectangle slice = m_layout.bar;
        slice.left = m_layout.bar.left + m_layout.bar.width * u0;
        slice.width = m_layout.bar.width * (u1 - u0);
        add_rectangle(slice, u0, u1);
    }
    m_rectangles->build(*m_device);
    const std::pair<int, graphics::texture*> bindings[] = {
        {image_entry, m_image.get()},
        {badge_entry, m_badge.get()},
        {bar_background_entry, m_bar.get()},
        {ticks_entry, m_bar.get()}};
    for (const auto& [entry, texture] : bindings) {
        m_renderer.set_constant_section(texture->shader_resource_view());
        m_renderer.bind_parameters(*m_rectangles, entry);
    }
    m_viewport.emplace(*m_device, area);
}

void loading_screen_contents::draw(graphics::device_context& context, graphics::texture& target,
                                   const loading_screen_frame& frame) {
    begin_frame(context, target, frame);
    if (m_rectangles && m_viewport) draw_rectangles(context, frame);
    end_frame(context, target);
}

void loading_screen_contents::begin_frame(graphics::device_context& context,
                                          graphics::texture& target,
                                          const loading_screen_frame& frame) {
    if (records_command_lists(m_platform)) {
        context.begin_command_list();
        context.transition_for_binding(target.native(), graphics::bind_flags::render_target);
        for (const auto& texture : {m_image, m_badge, m_bar}) {
            context.transition_for_binding(texture->native(), graphics::bind_flags::shader_resource);
        }
    }
    // Vulkan clears outside render passes.
    const std::array<float, 4> colour =
        loading_clear_colour(frame.fade_colour, m_description.background_color, frame.image);
    const graphics::native_render_target_view view = target.render_target_view();
    context.clear_render_target_view(view, colour.data());
    m_device->get_framebuffer(view, {});
    context.state.use_one_render_target();
    context.state.render_targets[0] = view;
    context.state.depth_stencil_view = {};
    context.begin_render_pass(false);
}

void loading_screen_contents::draw_rectangles(graphics::device_context& context,
                                              const loading_screen_frame& frame) {
    const math::matrix4 matrix = graphics::tools::reference_to_clip(
        static_cast<float>(m_size.width), static_cast<float>(m_size.height), 0.0f, m_platform);
    m_renderer.set_reference_to_view_clip(&matrix.elements[0][0]);
    context.set_viewport(m_viewport->native());
    const auto rectangle = [&](int entry, float alpha, std::uint32_t first, std::uint32_t count) {
        m_renderer.set_alpha(alpha);
        m_renderer.draw(context, *m_rectangles, entry, first, count);
    };
    rectangle(image_entry, frame.image, 0, 1);
    rectangle(badge_entry, frame.badge, 1, 1);
    rectangle(bar_background_entry, bar_background_alpha * frame.badge, 2, 1);
    const int filled = filled_slices(m_description.progress_bar_tick_count, frame.steps);
    rectangle(ticks_entry, frame.badge, first_slice, static_cast<std::uint32_t>(filled));
}

void loading_screen_contents::end_frame(graphics::device_context& context,
                                        graphics::texture& target) {
    context.end_render_pass();
    context.transition_to_common(target.native());
    context.finish_command_list();
    context.execute_command_list();
}

} // namespace vyre::ui
