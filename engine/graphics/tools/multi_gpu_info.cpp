#include "engine/graphics/tools/multi_gpu_info.h"

#include <algorithm>

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics::tools {

multi_gpu_info::multi_gpu_info(int count) : gpu_count(std::max(1, count)) {
    if (!(gpu_count <= max_gpu_count)) {
        // A fixed location instead of this file's: the text is part of what the host and
        // its logs have always shown for this failure.
        throw graphics_error("tools\\multi_gpu_info", 11,
                             "__cdecl vyre::graphics::tools::multi_gpu_info::multi_gpu_info(int)",
                             "gpu_count <= max_gpu_count",
                             "Multi GPU systems with more than 4 GPUs are not supported.");
    }
}

void multi_gpu_info::advance() { current_gpu = (current_gpu + 1) % gpu_count; }

} // namespace vyre::graphics::tools
