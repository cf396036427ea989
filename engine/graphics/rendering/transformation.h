#pragma once
// A pose source of the renderer's coordinate frames: a matrix at a time, and what the
// frames need to know to cache it (does it change with time, is it the identity, does a
// user steer it).
#include <memory>

#include "engine/core/observable.h"
#include "engine/graphics/rendering/matrix_accumulator.h"

namespace vyre::graphics::rendering {

// The transformation changed in a way its answers do not show; `animated` says whether it
// now changes with time.
struct transformation_state_changed {
    bool animated = false;
};

class transformation {
public:
    transformation() = default;
    transformation(const transformation&) = delete;
    transformation& operator=(const transformation&) = delete;
    virtual ~transformation() = default;

    // Multiplies the matrix at `time` into the accumulator; an identity transformation
    // leaves an identity accumulator as it is.
    virtual void matrix_at(float time, matrix_accumulator& out) = 0;
    virtual bool is_animated() const = 0;
    virtual bool is_identity() const = 0;
    virtual bool is_user_driven() const = 0;
    virtual observable<transformation_state_changed>& state_observable() = 0;
    virtual std::shared_ptr<transformation> clone() const = 0;
};

} // namespace vyre::graphics::rendering
