/*
 * Reads a timeline's rate and lays its scene blocks end to end, each starting at the frame total
 * of those before it. Lookup then turns the blocks' millisecond marks back into frames and returns
 * the first block that covers the frame asked for.
 */
#include "engine/graphics/player/timeline.h"

#include <cstdio>

#include "engine/core/config_node.h"
#include "engine/core/exceptions.h"
#include "engine/core/logger.h"

namespace vyre::graphics::player {
namespace {

// Every value a block may hold must convert, also the ones nothing uses.
void check_conversions(const config_node& block) {
    // The results are dropped; the getters are called only so that a value that does not convert
    // raises its error.
    for (const config_node& key : block) {
        if (key.name() == "duration_in_frames") {
            key.get_size();
        } else if (key.name() == "duration_in_seconds" || key.name() == "timeline_scale" ||
                   key.name() == "timeline_scale_smooth_in_from_scale" ||
                   key.name() == "timeline_scale_smooth_in_frames" ||
                   key.name() == "timeline_scale_smooth_out_frames" ||
                   key.name() == "timeline_scale_smooth_out_to_scale") {
            key.get_double();
        }
    }
}

std::string exact(double value) {
    char text[64];
    // 17 significant digits are enough to tell any two doubles apart.
    std::snprintf(text, sizeof text, "%.*g", 17, value);
    return text;
}

void log_lengths(const scene_sequence& sequence) {
    logging::log(sequence.camera() + ": smooth_in: " +
                 exact(sequence.smooth_in_end_ms() - sequence.start_ms()) +
                 " middle: " + exact(sequence.smooth_out_start_ms() - sequence.smooth_in_end_ms()) +
                 " smooth_out: " + exact(sequence.end_ms() - sequence.smooth_out_start_ms()) +
                 " (in ms)");
}

std::uint64_t rounded_frame(double fps, double ms) {
    return static_cast<std::uint64_t>(fps * ms * 0.001 + 0.5);
}

} // namespace

timeline::timeline(const std::wstring& path, const globals& registry) {
    read(config_node(path), registry);
}

timeline::timeline(const config_node& root, const globals& registry) { read(root, registry); }

void timeline::read(const config_node& root, const globals& registry) {
    const config_node& block = root.child("timeline_sequence");
    const config_node& fps = block.child("fps");
    m_fps = fps.get_double();
    // Checked before any block is built, since every mark is divided by this rate; the error
    // points at the fps key itself.
    check_timeline_fps(m_fps, fps);
    // A separate pass, so that a bad value in a later block is reported before any block is
    // constructed.
    for (const config_node& child : block) {
        if (child.name() == "scene_sequence") {
            check_conversions(child);
        }
    }
    for (const config_node& child : block) {
        if (child.name() == "scene_sequence") {
            // The running total is this block's start frame, so it may grow only after the block
            // is built.
            m_sequences.emplace_back(child, registry, m_total_frames, m_fps);
            m_total_frames += m_sequences.back().frame_count();
        }
    }
    for (const scene_sequence& sequence : m_sequences) {
        log_lengths(sequence);
    }
}

const scene_sequence& timeline::sequence_at_frame(std::uint64_t frame) const {
    if (m_sequences.empty()) {
        throw exceptions::any_error("No scene sequence found for current frame");
    }
    for (const scene_sequence& sequence : m_sequences) {
        const std::uint64_t start = rounded_frame(m_fps, sequence.start_ms());
        const std::uint64_t end = rounded_frame(m_fps, sequence.end_ms());
        // The end is exclusive: after a first block of 162 frames, frame 161 belongs to it and
        // frame 162 to the next.
        if (start <= frame && frame < end) {
            return sequence;
        }
    }
    return m_sequences.back();
}

} // namespace vyre::graphics::player
