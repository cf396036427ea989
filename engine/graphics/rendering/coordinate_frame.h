#pragma once
// A pose: item space to world space and back. Cameras, lights and the scene's items read
// their pose through one; frames that others cache further also announce their changes.
#include "engine/core/math_matrix.h"
#include "engine/core/observable.h"

namespace vyre::graphics::rendering {

struct coordinate_frame_changed {};

class coordinate_frame {
public:
    coordinate_frame() = default;
    coordinate_frame(const coordinate_frame&) = delete;
    coordinate_frame& operator=(const coordinate_frame&) = delete;
    virtual ~coordinate_frame() = default;

    virtual const math::matrix4& local_to_world() const = 0;
    virtual const math::matrix4& world_to_local() const = 0;
};

class observable_coordinate_frame : public coordinate_frame {
public:
    virtual observable<coordinate_frame_changed>& changed_observable() = 0;
};

} // namespace vyre::graphics::rendering
