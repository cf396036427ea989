/*
 * Turns one configuration block into four marks on the timeline and four matching marks in scene
 * time, all in milliseconds. The constructor reads the keys, checks them and only then computes
 * the marks, because the ramp sums divide by the rate and the scales and size their loops by the
 * ramp length. The finished length is checked last, so that frame_count() can convert it to an
 * integer. A scale above 1 makes scene time run faster, so the block takes less timeline time.
 */
#include "engine/graphics/player/scene_sequence.h"

#include <cmath>

#include "engine/core/config_node.h"
#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics::player {
namespace {

// A ramp longer than this many scene milliseconds (almost three hours) is a typing error,
// and would reserve its entries up front.
constexpr double max_ramp_entries = 10'000'000.0;
// Frame counts and picking bounds are rounded to u64 through a double.
constexpr double max_block_frames = 9007199254740992.0; // 2^53

// The first child of that name wins when a key is repeated; null means the key is absent.
const config_node* find_key(const config_node& block, const std::string& key) {
    for (const config_node& child : block) {
        if (child.name() == key) {
            return &child;
        }
    }
    return nullptr;
}

// Chooses the position an error reports: the key itself, or the whole block when the value came
// from a fallback.
const config_node& key_or_block(const config_node& block, const std::string& key) {
    const config_node* found = find_key(block, key);
    return found != nullptr ? *found : block;
}

double optional_double(const config_node& block, const std::string& key, double fallback) {
    const config_node* found = find_key(block, key);
    return found != nullptr ? found->get_double() : fallback;
}

int optional_int(const config_node& block, const std::string& key, int fallback) {
    const config_node* found = find_key(block, key);
    return found != nullptr ? found->get_int() : fallback;
}

[[noreturn]] void fail_at(const config_node& node, const std::string& text) {
    graphics_error error(text);
    node.add_position_context(error);
    throw error;
}

void check_scale(const config_node& block, const std::string& key, double value) {
    // Written as a negated condition so that NaN, which fails every comparison, is rejected too.
    if (!(value > 0.0 && std::isfinite(value))) {
        fail_at(key_or_block(block, key),
                "\"" + key + "\" must be a finite number greater than zero in \"scene_sequence\".");
    }
}

void check_ramp_length(const config_node& block, const std::string& key, double frames,
                       double scale, double fps) {
    if (!(frames >= 0.0 && std::isfinite(frames))) {
        fail_at(key_or_block(block, key),
                "\"" + key + "\" must be a finite number of at least zero in \"scene_sequence\".");
    }
    // The ramp's length in scene milliseconds: 30 frames at scale 2 and 30 fps make 2000. The
    // extra 1.0 allows for make_time_ramp() dropping the fraction, so a length of 10000000.5 still
    // gives 10000000 entries. The rate and the scale must have been checked before this division.
    if (!(frames * scale / fps * 1000.0 < max_ramp_entries + 1.0)) {
        fail_at(key_or_block(block, key),
                "\"" + key + "\" makes a ramp of more than 10000000 scene milliseconds.");
    }
}

symbol_table& symbol_table_of(const globals& registry) {
    symbol_table* table = registry.get<symbol_table>();
    if (table == nullptr) {
        throw graphics_error("No symbol table is registered for the timeline's camera names.");
    }
    return *table;
}

} // namespace

void check_timeline_fps(double fps, const config_node& node) {
    if (!(fps > 0.0 && std::isfinite(fps))) {
        fail_at(node, "\"fps\" must be a finite number greater than zero in \"timeline_sequence\".");
    }
}

scene_sequence::scene_sequence(const config_node& block, const globals& registry,
                               std::uint64_t start_frame, double fps)
    : m_fps(fps) {
    read_keys(block, registry);
    // A missing key reads as 0 and fails here as well, so the code below can count on at least one
    // scene frame.
    if (m_duration_in_frames < 1) {
        graphics_error error("player\\scene_sequence", 76,
                             "vyre::graphics::player::scene_sequence::scene_sequence",
                             "duration_in_frames > 0",
                             "\"duration_in_frames\" greater than zero must be defined in "
                             "\"scene_sequence\".");
        block.add_position_context(error);
        throw error;
    }
    check_keys(block);
    compute_marks(start_frame);
    check_length(block);
}

void scene_sequence::read_keys(const config_node& block, const globals& registry) {
    m_start_frame_in_scene = optional_int(block, "start_frame_in_scene", 0);
    m_duration_in_frames = optional_int(block, "duration_in_frames", 0);
    m_timeline_scale = optional_double(block, "timeline_scale", 1.0);
    m_smooth_in_from_scale = optional_double(block, "timeline_scale_smooth_in_from_scale", 1.0);
    m_smooth_in_frames = optional_double(block, "timeline_scale_smooth_in_frames", 0.0);
    m_smooth_out_frames = optional_double(block, "timeline_scale_smooth_out_frames", 0.0);
    m_smooth_out_to_scale = optional_double(block, "timeline_scale_smooth_out_to_scale", 1.0);
    // Scene and camera have no fallback, unlike the keys above.
    m_scene = block.child("scene").get_string();
    m_camera = block.child("camera").get_string();
    m_camera_symbol = symbol_table_of(registry).intern(m_camera);
}

// Positive end scales keep every scale of a ramp positive, so no step divides by zero or
// runs backwards; ramps that fit the block keep the middle part from running backwards.
void scene_sequence::check_keys(const config_node& block) const {
    check_timeline_fps(m_fps, block);
    check_scale(block, "timeline_scale", m_timeline_scale);
    check_scale(block, "timeline_scale_smooth_in_from_scale", m_smooth_in_from_scale);
    check_scale(block, "timeline_scale_smooth_out_to_scale", m_smooth_out_to_scale);
    check_ramp_length(block, "timeline_scale_smooth_in_frames", m_smooth_in_frames,
                      m_timeline_scale, m_fps);
    check_ramp_length(block, "timeline_scale_smooth_out_frames", m_smooth_out_frames,
                      m_timeline_scale, m_fps);
    // The duration counts scene frames and the ramps count frames at the full scale, hence the
    // division: 300 scene frames at scale 2 leave room for 150 ramp frames in total.
    if (!(m_smooth_in_frames + m_smooth_out_frames <= m_duration_in_frames / m_timeline_scale)) {
        fail_at(block, "The smooth-in and smooth-out ramps are longer than the block "
                       "(\"duration_in_frames\" / \"timeline_scale\") in \"scene_sequence\".");
    }
}

// Worked example at 30 fps from frame 0: 300 scene frames, scale 2, a smooth-in of 30 frames from
// scale 1, no smooth-out. In scene time the ramp ends at 2000 ms and the block at 10000 ms. On the
// timeline the ramp takes about 1386 ms and the middle (150 - 30) * 1000 / 30 = 4000 ms, so the
// block ends near 5386 ms.
void scene_sequence::compute_marks(std::uint64_t start_frame) {
    const double s = m_timeline_scale;
    const double f = m_fps;
    const double d = m_duration_in_frames;
    const double i = m_smooth_in_frames;
    const double o = m_smooth_out_frames;
    m_scene_start_ms = m_start_frame_in_scene * 1000.0 * (1.0 / f);
    m_scene_smooth_in_end_ms = i * s * 1000.0 / f + m_scene_start_ms;
    m_scene_end_ms = d * 1000.0 * (1.0 / f) + m_scene_start_ms;
    m_scene_smooth_out_start_ms = m_scene_end_ms - s * o * 1000.0 / f;

    const double ramp_in = make_time_ramp(f, i, m_smooth_in_from_scale, s, &m_ramp_in);
    const double ramp_out = make_time_ramp(f, o, s, m_smooth_out_to_scale, &m_ramp_out);
    m_start_ms = static_cast<double>(start_frame) * 1000.0 / f;
    m_smooth_in_end_ms = m_start_ms + ramp_in;
    // Each timeline mark builds on the one before, so the order matters. The middle part runs at
    // the constant scale, which is why its length needs no summing.
    m_smooth_out_start_ms = m_smooth_in_end_ms + (d / s - i - o) * 1000.0 / f;
    m_end_ms = m_smooth_out_start_ms + ramp_out;
}

void scene_sequence::check_length(const config_node& block) const {
    const double frames = (m_end_ms - m_start_ms) * m_fps * 0.001;
    // Below 2^53 a double still holds every whole number and the conversion to u64 stays in range.
    // An infinite or NaN end fails here too.
    if (!(std::isfinite(m_end_ms) && frames < max_block_frames)) {
        fail_at(block, "The block is too long for the timeline in \"scene_sequence\".");
    }
}

double scene_sequence::make_time_ramp(double fps, double frames, double from, double to,
                                      std::vector<double>* out) const {
    // A zero length would divide by zero below; the output vector stays empty for a block without
    // this ramp.
    if (frames == 0.0) {
        return 0.0;
    }
    const double length = frames * m_timeline_scale / fps * 1000.0;
    const int count = static_cast<int>(length);
    const double half = 1.0 / (2.0 * length);
    const double step = 1.0 / length;
    // One scene millisecond, up to rounding; divided by the scale it gives the timeline time that
    // millisecond takes.
    const double gain = step * length;
    if (out != nullptr && out->capacity() < static_cast<std::size_t>(count)) {
        out->reserve(count);
    }
    double total = 0.0;
    for (int k = 0; k < count; ++k) {
        // The half step samples the scale at the middle of each millisecond. A ramp of 4 ms from 1
        // to 2 uses 1.125, 1.375, 1.625 and 1.875, which sums to about 2.765 timeline
        // milliseconds.
        const double scale = (k * step + half) * (to - from) + from;
        total += gain / scale;
        if (out != nullptr) {
            // Entry k is the timeline time from the ramp's start to the end of scene millisecond
            // k, so the entries strictly increase while the scales are positive.
            out->push_back(total);
        }
    }
    return total;
}

std::uint64_t scene_sequence::frame_count() const {
    // A block of 5386.29 ms at 30 fps is 161.59 frames and counts as 162.
    return static_cast<std::uint64_t>((m_end_ms - m_start_ms) * m_fps * 0.001 + 0.5);
}

} // namespace vyre::graphics::player
