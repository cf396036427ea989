#pragma once
// The GPUs a run alternates between and the one that draws the current frame. Registered in
// the globals; the Direct3D 11 device advances it after every present.

namespace vyre::graphics::tools {

struct multi_gpu_info {
    static constexpr int max_gpu_count = 4;

    // At least one GPU; more than four throws graphics_error.
    explicit multi_gpu_info(int gpu_count);

    // current = (current + 1) mod count
    void advance();

    int gpu_count;
    int current_gpu = 0;
};

} // namespace vyre::graphics::tools
