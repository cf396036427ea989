#pragma once
// Render targets reused across resizes, owned by the resource factory. A pooled texture is
// free when the pool holds its only reference.
//
// Main thread only: use counts are read without a lock.
#include <map>
#include <memory>

#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

class device;
class texture;

class texture_pool {
public:
    explicit texture_pool(device& owner);
    ~texture_pool();
    texture_pool(const texture_pool&) = delete;
    texture_pool& operator=(const texture_pool&) = delete;

    // First frees the free textures of another width or height (a resize leaves its old
    // targets behind otherwise), then hands back a free texture of an equal description,
    // or creates one without initial data and keeps it.
    std::shared_ptr<texture> acquire(const texture_desc& desc);

private:
    void release_other_sizes(const texture_desc& desc);

    device* m_device;
    std::multimap<texture_desc, std::shared_ptr<texture>, texture_desc_less> m_textures;
};

} // namespace vyre::graphics
