#pragma once
// A device buffer owned by the engine: created through the device, counted in the device's
// memory statistics as a buffer resource, destroyed through the device. Held through
// shared pointers.
#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"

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

private:
    device* m_device;
    native_buffer m_native;
    buffer_desc m_desc;
};

} // namespace vyre::graphics
