/*
 * Loads a timeline with its scene, then renders and measures playback frame by frame. load must
 * come before resize, which uses the scene it builds. In the loop, update brings the playback
 * state to the given wall time and draw renders the frame that state stands at. The first draw
 * after an update feeds the frame-rate window and the samples, except for a GPU's very first
 * frame.
 */
#include "engine/ui/timeline_player.h"

#include <cmath>
#include <filesystem>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "engine/core/exceptions.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/logger.h"
#include "engine/core/progress_report.h"
#include "engine/core/symbol_table.h"
#include "engine/core/utf8.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/player/timeline.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/draw_call_scene_builder.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "engine/scenestore/scene_reader.h"
#include "engine/ui/hud.h"

namespace vyre::ui {

timeline_player_seams default_player_seams() {
    return {[](graphics::device& owner, const globals& registry) { return std::make_unique<hud>(owner, registry); },
            [] { return boost::posix_time::microsec_clock::local_time(); }};
}

timeline_player::timeline_player(const globals& registry, int draw_call_cap, int first_frame)
    : timeline_player(registry, draw_call_cap, first_frame, default_player_seams()) {}

// Members are initialised in the order the class declares them, so m_device and m_seams must stay
// declared before the members built from them. An empty make_hud means no HUD.
timeline_player::timeline_player(const globals& registry, int draw_call_cap, int first_frame,
                                 timeline_player_seams seams)
    : m_registry(&registry),
      m_device(&graphics::registered_service<graphics::device>(registry, "device")),
      m_immediate(m_device->immediate_context()),
      m_platform(graphics::registered_platform(registry)),
      m_gpus(&graphics::registered_service<graphics::tools::multi_gpu_info>(registry, "multi-GPU information")),
      m_renderer(registry, *m_device, graphics::registered_service<symbol_table>(registry, "symbol table")),
      m_seams(std::move(seams)),
      m_hud(m_seams.make_hud ? m_seams.make_hud(*m_device, registry) : nullptr),
      m_state(draw_call_cap, first_frame),
      m_gpu_first_frame_done(static_cast<std::size_t>(m_gpus->gpu_count), false) {
    // measure_and_sample calls the time source without testing it, so an empty one is replaced by
    // the default here.
    if (!m_seams.local_time) {
        m_seams.local_time = default_player_seams().local_time;
    }
}

timeline_player::~timeline_player() = default;

void timeline_player::load(const std::wstring& timeline_path, const std::wstring& data_folder,
                           progress_report& progress, timeline_stage stage) {
    const std::string loading = "Loading timeline from: " + to_utf8(timeline_path);
    progress.message(loading);
    progress.step(1);
    logging::log(loading);
    m_timeline = std::make_unique<graphics::player::timeline>(timeline_path, *m_registry);
    if (m_timeline->empty()) {
        throw exceptions::any_error(std::make_shared<exceptions::file_path_context>(timeline_path),
                                    "Timeline holds no scene sequence");
    }
    // Only the first sequence's scene is loaded; later sequences just select other cameras in it.
    // A relative scene name is taken under data_folder, while an absolute one replaces the folder.
    const std::filesystem::path scene_path =
        std::filesystem::path(data_folder) / std::filesystem::path(from_utf8(m_timeline->sequences().front().scene()));
    std::shared_ptr<scenestore::scene> stored;
    {
        file_input_stream stream(scene_path.wstring());
        stored = scenestore::read_scene(stream, progress);
    }
    graphics::rendering::draw_call_scene_builder builder(
        *m_device, *m_registry, graphics::registered_service<symbol_table>(*m_registry, "symbol table"), stage.size);
    m_scene = builder.build(*stored, progress, shadow_map_size);
    // The stored form is needed only for the build; this gives up the reference to it before the
    // renderer prepares.
    stored.reset();
    m_renderer.prepare(*m_scene);
    m_state.set_stage_length(stage.length);
    progress.message("Timeline loaded");
    progress.step(1);
    logging::log("Timeline loaded");
}

// Needs a loaded scene and a height above zero, which the width is divided by: 1920 by 1080 gives
// about 1.778.
void timeline_player::resize(const graphics::viewport& output_viewport, const int size[2]) {
    m_viewport = output_viewport;
    m_target_size[0] = size[0];
    m_target_size[1] = size[1];
    m_renderer.resize(output_viewport, graphics::pixel_size{size[0], size[1]});
    m_scene->view().set_aspect_ratio(static_cast<float>(size[0]) / static_cast<float>(size[1]));
    if (m_hud) {
        m_hud->resize(output_viewport, size);
    }
}

bool timeline_player::current_gpu_measured() const {
    return m_gpu_first_frame_done[static_cast<std::size_t>(m_gpus->current_gpu)];
}

// Clearing the flag lets the next draw be measured. Without a scene the draw-call count is 0, so a
// positive cap cannot end the run.
void timeline_player::update(time_value now) {
    m_measured_since_update = false;
    m_state.update(now, current_gpu_measured(), [this](graphics::player::growth_step at) {
        return m_scene ? m_scene->draw_call_count(at.sub_step, at.level) : 0;
    });
}

void timeline_player::select_camera() {
    if (!m_timeline) {
        return;
    }
    // Rounds down to a whole frame: 2.51 s at 30 fps is 75.3, so frame 75 picks the sequence.
    // Negative values become 0, as converting them to unsigned would be undefined.
    const double frame = std::floor(m_state.clock().time().seconds * m_timeline->fps());
    const auto& sequence = m_timeline->sequence_at_frame(static_cast<std::uint64_t>(std::max(frame, 0.0)));
    m_scene->view().select_camera(sequence.camera_symbol());
}

// The camera must be selected before the render that looks through it. The HUD follows the
// measurement, so it shows the updated rate, and precedes end_frame, which closes the pass.
void timeline_player::draw(graphics::texture& target) {
    const double time = m_state.clock().time().seconds;
    select_camera();
    const graphics::player::growth_step at = graphics::player::growth_position(m_state.clock().frame());
    m_renderer.render_frame(static_cast<float>(time), target, at.sub_step, at.level);
    if (!current_gpu_measured()) {
        // The GPU's first frame fills its caches; it is neither measured nor shown.
        m_gpu_first_frame_done[static_cast<std::size_t>(m_gpus->current_gpu)] = true;
        // Without this, a repaint before the next update would take the other branch and be
        // measured although the clock has not moved.
        m_measured_since_update = true;
    } else {
        // A paint the system asks for between two updates (an expose) draws the same frame
        // again; measured, it would add a frame time of 0 and a second sample.
        if (!m_measured_since_update) {
            measure_and_sample();
            m_measured_since_update = true;
        }
        draw_hud(target);
    }
    end_frame(target);
}

void timeline_player::measure_and_sample() {
    // After a wrap the samples of the earlier pass are dropped before this frame's is added, while
    // m_measured_frames keeps counting across passes.
    if (m_state.measure_frame()) {
        m_samples.clear();
    }
    ++m_measured_frames;
    m_samples.add(m_seams.local_time(), m_state.window_fps(), m_renderer.draw_call_total());
}

void timeline_player::draw_hud(graphics::texture& target) {
    if (!m_hud) {
        return;
    }
    const auto& window = m_state.clock().window();
    m_hud->frame_rate = window.window_rate();
    m_hud->average_frame_rate = window.overall_rate();
    m_hud->draw_calls = m_renderer.draw_call_total();
    m_hud->time = static_cast<float>(m_state.clock().time().seconds);
    if (m_timeline) {
        m_hud->duration = static_cast<double>(m_timeline->total_frames()) / m_timeline->fps();
    }
    m_hud->draw(*m_immediate, target.render_target_view());
}

// The order matters: the pass ends before the target changes state, and the transition is recorded
// before the list is closed and executed.
void timeline_player::end_frame(graphics::texture& target) {
    m_immediate->end_render_pass();
    m_immediate->transition_to_common(target.native());
    m_immediate->finish_command_list();
    m_immediate->execute_command_list();
}

} // namespace vyre::ui
