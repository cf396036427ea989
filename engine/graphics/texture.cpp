#include "engine/graphics/texture.h"

#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/pixel_format.h"
#include "engine/graphics/resource_memory_statistics.h"

namespace vyre::graphics {

texture::texture(device& owner, const texture_desc& desc, const subresource_data* initial)
    : m_device(&owner), m_desc(desc), m_bytes(texture_byte_size(desc)),
      m_native(owner.create_texture(desc, initial)), m_views(std::in_place, owner, m_native) {
    if (!m_native) {
        throw VYRE_GRAPHICS_ERROR("owner.create_texture(desc, initial)",
                                  "The device returned no texture");
    }
    owner.memory_statistics().add(resource_type::texture_2d, m_bytes);
}

texture::texture(device& owner, native_texture native, const texture_desc& desc)
    : m_device(&owner), m_desc(desc), m_bytes(texture_byte_size(desc)), m_native(native),
      m_views(std::in_place, owner, m_native) {
    owner.memory_statistics().add(resource_type::texture_2d, m_bytes);
}

// Subtracting on destruction keeps the figures true across window resizes, which wrap
// new swap-chain buffers every time.
texture::~texture() {
    m_views.reset();
    m_device->destroy_texture(m_native);
    m_device->memory_statistics().subtract(resource_type::texture_2d, m_bytes);
}

} // namespace vyre::graphics
