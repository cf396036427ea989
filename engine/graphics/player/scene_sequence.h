#pragma once
// One "scene_sequence" block of a timeline file: which scene and camera play, for how many
// scene frames, and how fast scene time runs against timeline time. Scene time may ease in
// from one speed and out to another over ramps of whole scene milliseconds; each block
// keeps its four marks both on the timeline and in scene time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/symbol.h"

namespace vyre {
class config_node;
class globals;
} // namespace vyre

namespace vyre::graphics::player {

class scene_sequence {
public:
    // Reads the block that starts at `start_frame` of a timeline running at `fps`. Missing
    // or bad keys, and ramps or scales that give no finite, non-negative timeline, throw
    // with the file position of the failing key or block.
    scene_sequence(const config_node& block, const globals& registry, std::uint64_t start_frame,
                   double fps);

    // Timeline frames the block covers, rounded half up.
    std::uint64_t frame_count() const;

    double start_ms() const { return m_start_ms; }
    double smooth_in_end_ms() const { return m_smooth_in_end_ms; }
    double smooth_out_start_ms() const { return m_smooth_out_start_ms; }
    double end_ms() const { return m_end_ms; }
    double scene_start_ms() const { return m_scene_start_ms; }
    double scene_smooth_in_end_ms() const { return m_scene_smooth_in_end_ms; }
    double scene_smooth_out_start_ms() const { return m_scene_smooth_out_start_ms; }
    double scene_end_ms() const { return m_scene_end_ms; }

    const std::string& camera() const { return m_camera; }
    const symbol& camera_symbol() const { return m_camera_symbol; }
    const std::string& scene() const { return m_scene; }
    double fps() const { return m_fps; }
    double timeline_scale() const { return m_timeline_scale; }
    const std::vector<double>& ramp_in() const { return m_ramp_in; }
    const std::vector<double>& ramp_out() const { return m_ramp_out; }

private:
    void read_keys(const config_node& block, const globals& registry);
    void check_keys(const config_node& block) const;
    void compute_marks(std::uint64_t start_frame);
    void check_length(const config_node& block) const;
    // The timeline milliseconds a ramp of `frames` timeline frames from one scale to the
    // other takes, summed per scene millisecond; each running total goes to `out` if given.
    // Only for ramps that passed check_keys.
    double make_time_ramp(double fps, double frames, double from, double to,
                          std::vector<double>* out) const;

    double m_start_ms = 0.0;
    double m_smooth_in_end_ms = 0.0;
    double m_smooth_out_start_ms = 0.0;
    double m_end_ms = 0.0;
    double m_scene_start_ms = 0.0;
    double m_scene_smooth_in_end_ms = 0.0;
    double m_scene_smooth_out_start_ms = 0.0;
    double m_scene_end_ms = 0.0;
    std::string m_camera;
    symbol m_camera_symbol{0, nullptr};
    std::string m_scene;
    double m_fps;
    int m_start_frame_in_scene = 0;
    int m_duration_in_frames = 0;
    double m_timeline_scale = 1.0;
    double m_smooth_in_from_scale = 1.0;
    double m_smooth_in_frames = 0.0;
    double m_smooth_out_frames = 0.0;
    double m_smooth_out_to_scale = 1.0;
    std::vector<double> m_ramp_in;
    std::vector<double> m_ramp_out;
};

// Throws graphics_error, at the node's position, unless the timeline rate is a finite
// number above zero.
void check_timeline_fps(double fps, const config_node& node);

} // namespace vyre::graphics::player
