#pragma once
// A point or span of time in seconds, with the scale it runs at.

namespace vyre {

struct time_value {
    double seconds = 0.0;
    float scale = 1.0f;
};

} // namespace vyre
