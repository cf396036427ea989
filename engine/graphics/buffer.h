#pragma once
// A device buffer owned by the engine: created through the device, counted in the device's
// memory statistics as a buffer resource, destroyed through the device after its default
// views. Held through shared pointers.
#include <optional>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/resource_view_cache.h"

namespace vyre::graphics {

class device;

class buffer {
public:
    buffer(device& owner, const buffer_desc& desc, const subresource_data* initial);
    ~buffer();
    buffer(const buffer&) = delete;
    buffer& operator=(const buffer&) = delete;

    native_buffer native() const { return m_native; }
    const buffer_desc& desc() const { return m_desc; }
    // The default view, created on first use (main thread only, see resource_view_cache).
    native_shader_resource_view shader_resource_view() { return m_views->shader_resource_view(); }

private:
    device* m_device;
    native_buffer m_native;
    buffer_desc m_desc;
    // Emptied first in the destructor: views go before the buffer they view.
    std::optional<resource_view_cache> m_views;
};

} // namespace vyre::graphics
