#pragma once
// What the engine's native handles point at on Vulkan.
#include <array>
#include <cstdint>
#include <optional>

#include <vulkan/vulkan.h>

namespace vyre::graphics::vulkan {

struct vulkan_buffer {
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceSize size = 0;
};

struct vulkan_texture {
    VkImage image = VK_NULL_HANDLE;
    // The layout the last recorded barrier left the image in, over all levels and layers.
    VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkImageCreateInfo description{};
    // A swap-chain image: it dies with its swap chain, never through vkDestroyImage.
    bool swapchain_owned = false;
    // Where the image lives in the texture arena, when it was placed there.
    std::optional<VkDeviceSize> arena_offset;
};

namespace view_kind {
inline constexpr std::uint32_t render_target = 16;
inline constexpr std::uint32_t depth_stencil = 32;
inline constexpr std::uint32_t shader_resource = 128;
} // namespace view_kind

struct vulkan_view {
    std::uint32_t kind = 0;
    vulkan_texture* texture = nullptr;
    VkImageView view = VK_NULL_HANDLE;
    // Written by the clear calls, read when a clearing render pass begins. Depth starts at
    // 1, so a pass nobody cleared for still lets fragments through a less-or-equal test.
    std::array<float, 4> clear_colour{0.0f, 0.0f, 0.0f, 0.0f};
    float clear_depth = 1.0f;
};

// A viewport with the scissor rectangle of its whole area.
struct vulkan_viewport {
    VkViewport viewport{};
    VkRect2D scissor{};
};

// A shading program: its pipeline and what the pipeline was built against.
struct vulkan_shading_program {
    VkPipelineLayout pipeline_layout = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    std::array<VkDescriptorSetLayout, 3> set_layouts{};
};

} // namespace vyre::graphics::vulkan
