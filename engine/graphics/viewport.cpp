/*
 * Orders viewports, fits one into a target with a given aspect, and owns native viewports. The fit
 * is pure integer arithmetic up to the final conversion to float. The wrapper creates its handle
 * in the constructor and gives it up through release, which the destructor and move assignment
 * share; the device must outlive it.
 */
#include "engine/graphics/viewport.h"

#include <cstdint>
#include <utility>

#include "engine/graphics/device.h"
#include "engine/graphics/ordering.h"

namespace vyre::graphics {

bool viewport_less(const viewport& a, const viewport& b) {
    field_order order;
    order.float_field(a.x, b.x)
        .float_field(a.y, b.y)
        .float_field(a.width, b.width)
        .float_field(a.height, b.height)
        .float_field(a.min_depth, b.min_depth)
        .float_field(a.max_depth, b.max_depth);
    return order.less();
}

viewport fit_viewport_keep_aspect(pixel_size target, pixel_size reference, pixel_size rendering) {
    // Pixel sizes as aspects overflow 32 bits in the products (3840 * 2160 * 1920).
    const std::int64_t w = target.width;
    const std::int64_t h = target.height;
    const std::int64_t aw = reference.width;
    const std::int64_t ah = reference.height;
    const std::int64_t cw = rendering.width;
    const std::int64_t ch = rendering.height;
    const auto whole = [](std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
        return viewport{static_cast<float>(x),     static_cast<float>(y),
                        static_cast<float>(width), static_cast<float>(height),
                        0.0f,                      1.0f};
    };
    // A zero or negative aspect would give an empty viewport, which Vulkan rejects.
    if (aw <= 0 || ah <= 0 || cw <= 0 || ch <= 0) {
        return whole(0, 0, w, h);
    }
    // Compares the aspects by cross-multiplying, which needs no division and so no rounding.
    const std::int64_t e = ch * aw;
    const std::int64_t f = ah * cw;
    if (e > f) {
        // Rendering is narrower than the reference: bars left and right. Target 1920x1080,
        // reference 16:9, rendering 4:3: e is 48, f is 36, width is 1920 * 9 * 4 / 48 = 1440 and x
        // is 240.
        const std::int64_t width = w * ah * cw / e;
        return whole((w - width) / 2, 0, width, h);
    }
    if (e < f) {
        // Rendering is wider: bars above and below. With 21:9 in the same target, e is 144, f is
        // 189, height truncates to 822 and y is 129.
        const std::int64_t height = h * aw * ch / f;
        return whole(0, (h - height) / 2, w, height);
    }
    return whole(0, 0, w, h);
}

viewport_object::viewport_object(device& owner, const viewport& desc)
    : m_device(&owner), m_native(owner.create_viewport(desc)), m_desc(desc) {}

viewport_object::~viewport_object() { release(); }

viewport_object::viewport_object(viewport_object&& other) noexcept
    : m_device(other.m_device), m_native(std::exchange(other.m_native, {})), m_desc(other.m_desc) {}

viewport_object& viewport_object::operator=(viewport_object&& other) noexcept {
    // Without this test, self-assignment would destroy the viewport and keep an empty handle.
    if (this != &other) {
        release();
        m_device = other.m_device;
        m_native = std::exchange(other.m_native, {});
        m_desc = other.m_desc;
    }
    return *this;
}

void viewport_object::release() {
    if (m_native) {
        m_device->destroy_viewport(m_native);
        m_native = {};
    }
}

} // namespace vyre::graphics
