#include "engine/graphics/texture_pool.h"

#include "engine/graphics/texture.h"

namespace vyre::graphics {

namespace {

bool is_free(const std::shared_ptr<texture>& pooled) { return pooled.use_count() == 1; }

} // namespace

texture_pool::texture_pool(device& owner) : m_device(&owner) {}

texture_pool::~texture_pool() = default;

std::shared_ptr<texture> texture_pool::acquire(const texture_desc& desc) {
    release_other_sizes(desc);
    const auto [first, last] = m_textures.equal_range(desc);
    for (auto entry = first; entry != last; ++entry) {
        if (is_free(entry->second)) return entry->second;
    }
    auto made = std::make_shared<texture>(*m_device, desc, nullptr);
    m_textures.emplace(desc, made);
    return made;
}

// Keyed on the size, not the whole description: the renderer acquires its colour and its
// depth target one after the other, and neither may free the other's free twin.
void texture_pool::release_other_sizes(const texture_desc& desc) {
    std::erase_if(m_textures, [&](const auto& entry) {
        const texture_desc& pooled = entry.first;
        const bool other_size = pooled.width != desc.width || pooled.height != desc.height;
        return other_size && is_free(entry.second);
    });
}

} // namespace vyre::graphics
