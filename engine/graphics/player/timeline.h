#pragma once
// A timeline file: the timeline's frame rate and its scene sequences, one after another.
// The player loads the scene of the first block and, each frame, picks the block that
// covers the frame to choose the camera.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/player/scene_sequence.h"

namespace vyre {
class config_node;
class globals;
} // namespace vyre

namespace vyre::graphics::player {

class timeline {
public:
    // Reads the file through the file lookup (archives, then the disk). Errors name the
    // file and line of the failing node. Logs the ramp and middle lengths of every block.
    timeline(const std::wstring& path, const globals& registry);
    // The same from a document already parsed.
    timeline(const config_node& root, const globals& registry);

    // The block whose timeline frames hold `frame`; past the end, the last block. Throws
    // any_error "No scene sequence found for current frame" when there is none.
    const scene_sequence& sequence_at_frame(std::uint64_t frame) const;

    // A timeline without any scene sequence reads without error, but cannot be played.
    bool empty() const { return m_sequences.empty(); }
    const std::vector<scene_sequence>& sequences() const { return m_sequences; }
    double fps() const { return m_fps; }
    std::uint64_t total_frames() const { return m_total_frames; }

private:
    void read(const config_node& root, const globals& registry);

    std::vector<scene_sequence> m_sequences;
    double m_fps = 0.0;
    std::uint64_t m_total_frames = 0;
};

} // namespace vyre::graphics::player
