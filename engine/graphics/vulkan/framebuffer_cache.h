#pragma once
// Framebuffers by (render-target view, depth-stencil view). Entries are made on the main
// thread before recording; lookups while recording, on any thread, never insert. Views are
// known by address, so a dying view must be evicted before its address can come back.
#include <cstdint>
#include <map>
#include <utility>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/native_objects.h"

namespace vyre::graphics::vulkan {

struct framebuffer_entry {
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The device's three passes; framebuffers are made against the one their views fit.
struct render_pass_set {
    VkRenderPass colour_depth = VK_NULL_HANDLE;
    VkRenderPass colour = VK_NULL_HANDLE;
    VkRenderPass depth = VK_NULL_HANDLE;
};

class framebuffer_cache {
public:
    framebuffer_cache(VkDevice device, const render_pass_set& passes);
    ~framebuffer_cache();
    framebuffer_cache(const framebuffer_cache&) = delete;
    framebuffer_cache& operator=(const framebuffer_cache&) = delete;

    // Makes the pair's framebuffer unless it exists; nothing for two null views. The size
    // is the smallest of the views' widths and heights.
    void prepare(const vulkan_view* render_target, const vulkan_view* depth_stencil);
    // Throws vulkan_error for a pair nobody prepared.
    const framebuffer_entry& find(const vulkan_view* render_target,
                                  const vulkan_view* depth_stencil) const;
    // Destroys every framebuffer that names the view.
    void evict(const vulkan_view* view);
    void clear();
    std::size_t size() const { return m_entries.size(); }

private:
    using key = std::pair<const vulkan_view*, const vulkan_view*>;

    VkDevice m_device;
    render_pass_set m_passes;
    std::map<key, framebuffer_entry> m_entries;
};

} // namespace vyre::graphics::vulkan
