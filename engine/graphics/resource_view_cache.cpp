/*
 * Creates a resource's two default views lazily through the device and hands out the kept handles.
 * An empty handle means not created yet, which both the getters and the destructor test.
 */
#include "engine/graphics/resource_view_cache.h"

#include "engine/graphics/device.h"

namespace vyre::graphics {

resource_view_cache::resource_view_cache(device& owner, native_resource resource)
    : m_device(&owner), m_resource(resource) {}

// Destroys just the views that were requested. The device is borrowed and has to outlive this
// cache.
resource_view_cache::~resource_view_cache() {
    if (m_shader_resource_view) m_device->destroy_view(m_shader_resource_view);
    if (m_render_target_view) m_device->destroy_view(m_render_target_view);
}

native_render_target_view resource_view_cache::render_target_view() {
    if (!m_render_target_view) {
        m_render_target_view = m_device->create_render_target_view(m_resource, nullptr);
    }
    return m_render_target_view;
}

native_shader_resource_view resource_view_cache::shader_resource_view() {
    if (!m_shader_resource_view) {
        m_shader_resource_view = m_device->create_shader_resource_view(m_resource, nullptr);
    }
    return m_shader_resource_view;
}

} // namespace vyre::graphics
