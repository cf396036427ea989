#pragma once
// One stage of a run: how many draw-call groups the scene holds and how long it plays.
#include <cstdint>

namespace vyre::ui {

struct timeline_stage {
    // The draw-call scene's capacity.
    std::int32_t size = 0;
    // In frames.
    std::int32_t length = 0;
};

} // namespace vyre::ui
