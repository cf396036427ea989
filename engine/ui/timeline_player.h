#pragma once
// Plays one timeline stage on the device: loads the timeline and its scene, has the
// draw-call scene built and the renderer prepared, draws a frame whenever the window asks,
// advances the clock once per pass of the run loop, decides when the test ends and keeps
// the monitoring samples. One per stage, owned by the stage's window contents; main thread
// only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "engine/core/time_value.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/scene_renderer.h"
#include "engine/graphics/viewport.h"
#include "engine/ui/monitoring_samples.h"
#include "engine/ui/playback_state.h"
#include "engine/ui/timeline_stage.h"

namespace vyre {
class globals;
class progress_report;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {
class device;
class device_context;
class texture;
namespace tools {
struct multi_gpu_info;
}
namespace player {
class timeline;
}
namespace rendering {
class scene;
}
} // namespace vyre::graphics

namespace vyre::ui {

class hud;

// What a test may put in place of the program's own: the HUD (none at all when the
// factory is empty) and the local time of the monitoring samples.
struct timeline_player_seams {
    std::function<std::unique_ptr<hud>(graphics::device&, const globals&)> make_hud;
    std::function<boost::posix_time::ptime()> local_time;
};

// The program's HUD and boost's local microsecond clock.
timeline_player_seams default_player_seams();

class timeline_player {
public:
    static constexpr int shadow_map_size = 2048;

    // Looks up the device, the platform, the symbol table and multi_gpu_info. A negative
    // first frame throws graphics_error.
    timeline_player(const globals& registry, int draw_call_cap, int first_frame);
    timeline_player(const globals& registry, int draw_call_cap, int first_frame, timeline_player_seams seams);
    virtual ~timeline_player();
    timeline_player(const timeline_player&) = delete;
    timeline_player& operator=(const timeline_player&) = delete;

    // Reads the timeline and the scene of its first block (under `data_folder`), builds the
    // draw-call scene with the stage's size as its capacity, prepares the renderer and sets
    // the stage's time budget. Raises any_error "Timeline holds no scene sequence" for a
    // timeline without blocks; the readers' and the builder's errors propagate.
    void load(const std::wstring& timeline_path, const std::wstring& data_folder, progress_report& progress,
              timeline_stage stage);
    // The window's viewport and rendering resolution; needs a loaded scene.
    void resize(const graphics::viewport& output_viewport, const int size[2]);
    // One frame into `target`, the back buffer; the window presents afterwards. Only the
    // first draw after an update is measured and sampled: a redraw the system asks for
    // shows the same frame again.
    void draw(graphics::texture& target);
    void update(time_value now);

    bool is_finished() const { return m_state.finished(); }
    end_reason finish_reason() const { return m_state.reason(); }
    void set_paused(bool paused) { m_state.set_paused(paused); }
    int last_draw_calls() const { return m_renderer.draw_call_total(); }
    float window_fps() const { return m_state.window_fps(); }
    time_value clock_time() const { return m_state.clock().time(); }
    const playback_state& state() const { return m_state; }
    std::string monitoring_data() const { return m_samples.xml(); }
    std::size_t sample_count() const { return m_samples.size(); }
    std::uint64_t measured_frames() const { return m_measured_frames; }
    const std::shared_ptr<graphics::rendering::scene>& scene() const { return m_scene; }
    const graphics::rendering::scene_renderer& renderer() const { return m_renderer; }

private:
    bool current_gpu_measured() const;
    void select_camera();
    void measure_and_sample();
    void draw_hud(graphics::texture& target);
    void end_frame(graphics::texture& target);

    const globals* m_registry;
    graphics::device* m_device;
    graphics::device_context* m_immediate;
    graphics::platform m_platform;
    graphics::tools::multi_gpu_info* m_gpus;
    graphics::rendering::scene_renderer m_renderer;
    timeline_player_seams m_seams;
    std::unique_ptr<hud> m_hud;
    playback_state m_state;
    std::unique_ptr<graphics::player::timeline> m_timeline;
    std::vector<bool> m_gpu_first_frame_done;
    std::uint64_t m_measured_frames = 0;
    bool m_measured_since_update = false;
    graphics::viewport m_viewport{0, 0, 0, 0, 0, 1};
    int m_target_size[2] = {0, 0};
    std::shared_ptr<graphics::rendering::scene> m_scene;
    monitoring_samples m_samples;
};

} // namespace vyre::ui
