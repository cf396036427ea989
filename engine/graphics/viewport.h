#pragma once
// Viewports: the six-float record, its order, the aspect-keeping fit the windows use, and
// the owning wrapper of a device's native viewport.
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class device;

struct viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float min_depth = 0.0f;
    float max_depth = 0.0f;

    friend bool operator==(const viewport&, const viewport&) = default;
};

// The six floats in order, each by less-than.
bool viewport_less(const viewport& a, const viewport& b);

struct pixel_size {
    int width = 0;
    int height = 0;
};

// The largest viewport inside target with the aspect of rendering, centred, where the
// target shows the aspect of reference. Whole pixels; depth 0 to 1. A non-positive aspect
// component gives the full target.
viewport fit_viewport_keep_aspect(pixel_size target, pixel_size reference, pixel_size rendering);

// A device viewport, destroyed through its device.
class viewport_object {
public:
    viewport_object(device& owner, const viewport& desc);
    ~viewport_object();
    viewport_object(viewport_object&& other) noexcept;
    viewport_object& operator=(viewport_object&& other) noexcept;
    viewport_object(const viewport_object&) = delete;
    viewport_object& operator=(const viewport_object&) = delete;

    native_viewport native() const { return m_native; }
    const viewport& desc() const { return m_desc; }

private:
    void release();

    device* m_device;
    native_viewport m_native;
    viewport m_desc;
};

} // namespace vyre::graphics
