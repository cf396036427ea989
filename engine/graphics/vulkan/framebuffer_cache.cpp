/*
 * Keeps one framebuffer for each prepared pair of render target and depth view. The prepare step
 * picks the pass that fits the pair, sizes and creates the framebuffer, and stores it under the
 * two view addresses; find then only reads the map. Render passes are borrowed handles that the
 * cache never destroys.
 */
#include "engine/graphics/vulkan/framebuffer_cache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

framebuffer_cache::framebuffer_cache(VkDevice device, const render_pass_set& passes)
    : m_device(device), m_passes(passes) {}

framebuffer_cache::~framebuffer_cache() { clear(); }

void framebuffer_cache::prepare(const vulkan_view* render_target,
                                const vulkan_view* depth_stencil) {
    if (render_target == nullptr && depth_stencil == nullptr) return;
    const key pair{render_target, depth_stencil};
    if (m_entries.contains(pair)) return;
    framebuffer_entry entry;
    // With both views present the colour_depth pass is taken. The double-null case has already
    // returned, so a null render target here implies a depth view.
    entry.render_pass = render_target == nullptr   ? m_passes.depth
                        : depth_stencil == nullptr ? m_passes.colour
                                                   : m_passes.colour_depth;
    // The area every attachment covers.
    entry.width = UINT32_MAX;
    // Starting at the maximum lets the first view set the size. A 1920x1080 target with a
    // 2048x2048 depth buffer gives 1920x1080.
    entry.height = UINT32_MAX;
    for (const vulkan_view* view : {render_target, depth_stencil}) {
        if (view == nullptr) continue;
        entry.width = std::min(entry.width, view->texture->description.extent.width);
        entry.height = std::min(entry.height, view->texture->description.extent.height);
    }
    std::vector<VkImageView> attachments;
    // Colour goes first, then depth, and a depth-only pair has depth at index 0. The order must
    // match the attachment indices of the chosen pass.
    if (render_target != nullptr) attachments.push_back(render_target->view);
    if (depth_stencil != nullptr) attachments.push_back(depth_stencil->view);
    entry.framebuffer =
        create_framebuffer(m_device, entry.render_pass, attachments, entry.width, entry.height);
    m_entries.emplace(pair, entry);
}

const framebuffer_entry& framebuffer_cache::find(const vulkan_view* render_target,
                                                 const vulkan_view* depth_stencil) const {
    const auto found = m_entries.find({render_target, depth_stencil});
    if (found == m_entries.end()) {
        VYRE_VK_FAIL("No framebuffer prepared for this render target / depth view pair");
    }
    return found->second;
}

void framebuffer_cache::evict(const vulkan_view* view) {
    // Null marks the absent half of single-view pairs, so matching on it would destroy all of
    // those entries.
    if (view == nullptr) return;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->first.first == view || entry->first.second == view) {
            vkDestroyFramebuffer(m_device, entry->second.framebuffer, nullptr);
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
}

void framebuffer_cache::clear() {
    for (const auto& [pair, entry] : m_entries) {
        vkDestroyFramebuffer(m_device, entry.framebuffer, nullptr);
    }
    m_entries.clear();
}

} // namespace vyre::graphics::vulkan
