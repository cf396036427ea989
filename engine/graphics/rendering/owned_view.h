#pragma once
// A view made with an explicit description, destroyed through its device. The default views
// of a texture belong to its view cache instead.
#include <utility>

#include "engine/graphics/device.h"
#include "engine/graphics/native_handles.h"

namespace vyre::graphics::rendering {

template <typename Handle>
class owned_view {
public:
    owned_view() = default;
    owned_view(device& owner, Handle view) : m_device(&owner), m_view(view) {}
    ~owned_view() { release(); }
    owned_view(owned_view&& other) noexcept
        : m_device(other.m_device), m_view(std::exchange(other.m_view, Handle{})) {}
    owned_view& operator=(owned_view&& other) noexcept {
        if (this != &other) {
            release();
            m_device = other.m_device;
            m_view = std::exchange(other.m_view, Handle{});
        }
        return *this;
    }
    owned_view(const owned_view&) = delete;
    owned_view& operator=(const owned_view&) = delete;

    Handle get() const { return m_view; }

private:
    void release() {
        if (m_view) {
            m_device->destroy_view(m_view);
        }
        m_view = Handle{};
    }

    device* m_device = nullptr;
    Handle m_view{};
};

} // namespace vyre::graphics::rendering
