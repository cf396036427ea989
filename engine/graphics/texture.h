#pragma once
// A device texture owned by the engine: made through the device or wrapped around a native
// texture whose reference the caller hands over (a swap-chain buffer, a loaded file). Both
// count in the device's memory statistics as two-dimensional textures and are destroyed
// through the device, their default views first. Always held through shared pointers.
#include <cstdint>
#include <optional>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/resource_view_cache.h"

namespace vyre::graphics {

class device;

class texture {
public:
    // One subresource_data per mip level and array slice, or null for no initial data.
    // Raises graphics_error when the device returns no texture.
    texture(device& owner, const texture_desc& desc, const subresource_data* initial);
    // Takes over the caller's reference to `native`; `desc` is that texture's own.
    texture(device& owner, native_texture native, const texture_desc& desc);
    ~texture();
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;

    const texture_desc& desc() const { return m_desc; }
    native_texture native() const { return m_native; }
    // The default views, created on first use (main thread only, see resource_view_cache).
    native_render_target_view render_target_view() { return m_views->render_target_view(); }
    native_shader_resource_view shader_resource_view() { return m_views->shader_resource_view(); }

private:
    device* m_device;
    texture_desc m_desc;
    std::uint64_t m_bytes;
    native_texture m_native;
    // Emptied first in the destructor: views go before the texture they view.
    std::optional<resource_view_cache> m_views;
};

} // namespace vyre::graphics
