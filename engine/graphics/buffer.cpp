/*
 * Ties the life of a native device buffer to an object and keeps the device's memory statistics in
 * step with it.
 */
#include "engine/graphics/buffer.h"

#include "engine/graphics/device.h"
#include "engine/graphics/resource_memory_statistics.h"

namespace vyre::graphics {

buffer::buffer(device& owner, const buffer_desc& desc, const subresource_data* initial)
    : m_device(&owner),
      m_native(owner.create_buffer(desc, initial)),
      m_desc(desc),
      m_views(std::in_place, owner, m_native) {
    // Counted last, so a construction that throws in an initialiser adds nothing to the
    // statistics.
    owner.memory_statistics().add(resource_type::buffer, desc.byte_size);
}

buffer::~buffer() {
    m_views.reset();
    m_device->destroy_buffer(m_native);
    m_device->memory_statistics().subtract(resource_type::buffer, m_desc.byte_size);
}

} // namespace vyre::graphics
