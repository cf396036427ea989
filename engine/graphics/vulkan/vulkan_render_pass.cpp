/*
 * Builds and releases the three render passes for the combinations of colour and depth
 * attachments, and checks that views have the formats those passes expect.
 */
#include "engine/graphics/vulkan/vulkan_render_pass.h"

#include "engine/core/format.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

// One flag drives both clear arguments, so colour and depth are cleared together or not at all.
// The depth-only pass gives VK_FORMAT_UNDEFINED in place of a colour format.
render_pass_set create_render_passes(VkDevice device, VkFormat colour_format, bool clear_on_load) {
    render_pass_set passes;
    try {
        passes.colour_depth =
            create_render_pass(device, colour_format, true, clear_on_load, clear_on_load);
        passes.colour = create_render_pass(device, colour_format, false, clear_on_load, clear_on_load);
        passes.depth =
            create_render_pass(device, VK_FORMAT_UNDEFINED, true, clear_on_load, clear_on_load);
    } catch (...) {
        // Passes not created yet are still null and are skipped by the cleanup.
        destroy_render_passes(device, passes);
        throw;
    }
    return passes;
}

void destroy_render_passes(VkDevice device, render_pass_set& passes) {
    for (VkRenderPass* pass : {&passes.colour_depth, &passes.colour, &passes.depth}) {
        if (*pass != VK_NULL_HANDLE) vkDestroyRenderPass(device, *pass, nullptr);
        *pass = VK_NULL_HANDLE;
    }
}

// Either view may be null, meaning that attachment is not used and goes unchecked; a view that is
// given must have its texture set.
void check_attachment_formats(const vulkan_view* render_target, const vulkan_view* depth_stencil,
                              VkFormat colour_format) {
    if (render_target != nullptr && render_target->texture->description.format != colour_format) {
        VYRE_VK_FAIL(format_message(
            "Render target format %1% differs from the render passes' colour format %2%",
            static_cast<int>(render_target->texture->description.format),
            static_cast<int>(colour_format)));
    }
    // The depth format is fixed at D16 rather than passed in, unlike the colour format, so
    // changing it means changing the passes as well.
    if (depth_stencil != nullptr &&
        depth_stencil->texture->description.format != VK_FORMAT_D16_UNORM) {
        VYRE_VK_FAIL(format_message("Depth target format %1% is not D16",
                                    static_cast<int>(depth_stencil->texture->description.format)));
    }
}

} // namespace vyre::graphics::vulkan
