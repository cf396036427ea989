#pragma once
// The default views of one buffer or texture: each is created on first use, without a
// description, kept for the resource's life and destroyed with the cache. Views with
// explicit descriptions belong to the code that creates them.
//
// Not locked: every view must first be requested on the main thread, never from a render
// thread. Later calls only read the kept handle.
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class device;

class resource_view_cache {
public:
    resource_view_cache(device& owner, native_resource resource);
    ~resource_view_cache();
    resource_view_cache(const resource_view_cache&) = delete;
    resource_view_cache& operator=(const resource_view_cache&) = delete;

    native_render_target_view render_target_view();
    native_shader_resource_view shader_resource_view();

private:
    device* m_device;
    native_resource m_resource;
    native_render_target_view m_render_target_view;
    native_shader_resource_view m_shader_resource_view;
};

} // namespace vyre::graphics
