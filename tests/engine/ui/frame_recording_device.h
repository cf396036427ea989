#pragma once
// A recording device that loads textures with the shared DDS loader and whose immediate
// context also records the render-pass calls, and the device the framebuffer lookups, so a
// test sees a whole frame's protocol. Test-only.
#include <string>

#include "engine/graphics/dds_reader.h"
#include "tests/engine/graphics/texture_test_device.h"

namespace vyre::ui::testing {

class pass_recording_context : public graphics::testing::recording_context {
public:
    using recording_context::recording_context;

    void begin_render_pass(bool secondary_contents) override {
        log.add("begin_render_pass", secondary_contents ? "1" : "0");
    }
    void end_render_pass() override { log.add("end_render_pass"); }
};

class frame_recording_device : public graphics::testing::texture_test_device {
public:
    frame_recording_device()
        : texture_test_device([](graphics::device& owner, const std::filesystem::path& path,
                                 std::uint32_t, int halve) {
              return graphics::load_dds_texture(owner, path, halve);
          }) {}

    graphics::device_context* immediate_context() override { return &m_context; }
    graphics::native_framebuffer get_framebuffer(graphics::native_render_target_view target,
                                                 graphics::native_depth_stencil_view depth) override {
        m_context.log.add("get_framebuffer",
                          graphics::testing::text(target) + " " + graphics::testing::text(depth));
        return {};
    }

    pass_recording_context& context() { return m_context; }

private:
    pass_recording_context m_context{*this, false};
};

} // namespace vyre::ui::testing
