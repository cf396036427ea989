#pragma once
// Checked wrappers of single Vulkan calls, the conversions from engine numbers to Vulkan
// ones, and the choices made about surfaces, render passes and the fixed pipeline.
// Every failure throws vulkan_error.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/state_descs.h"
#include "platform/xcb_window.h"

namespace vyre::graphics::vulkan {

inline constexpr const char* validation_layer_name = "VK_LAYER_KHRONOS_validation";
// About 4.3 s.
inline constexpr std::uint64_t fence_timeout = 0xFFFFFFFF;

// Logs the requested layer when the loader does not offer it; the creation then fails.
VkInstance create_instance(bool validation, const char* layer_name = validation_layer_name);

struct debug_callback {
    VkDebugReportCallbackEXT callback = VK_NULL_HANDLE;
    PFN_vkDestroyDebugReportCallbackEXT destroy = nullptr;
};
// Routes every report of the layers and the loader to the process logger.
debug_callback create_and_initialize_debug_callback(VkInstance instance);
void destroy_debug_callback(VkInstance instance, const debug_callback& callback);

std::vector<VkPhysicalDevice> enumerate_physical_devices(VkInstance instance);
std::vector<const char*> filter_supported_device_extensions(VkPhysicalDevice device,
                                                            std::uint32_t count,
                                                            const char* const* names);
std::uint32_t find_queue_family_index(VkPhysicalDevice device, VkSurfaceKHR surface);

struct created_device {
    VkDevice device = VK_NULL_HANDLE;
    // VK_KHR_sampler_mirror_clamp_to_edge was enabled.
    bool mirror_clamp_to_edge = false;
};
created_device create_device(VkPhysicalDevice device, std::uint32_t family, bool validation);

VkPipelineCache create_pipeline_cache(VkDevice device);
VkCommandPool create_command_pool(VkDevice device, std::uint32_t family);
VkCommandBuffer create_command_buffer(VkDevice device, VkCommandPool pool,
                                      VkCommandBufferLevel level);
void begin_command_buffer(VkCommandBuffer buffer, VkCommandBufferUsageFlags flags,
                          const VkCommandBufferInheritanceInfo* inheritance);
void end_command_buffer(VkCommandBuffer buffer);
// Created signalled.
VkFence create_fence(VkDevice device);
VkSemaphore create_semaphore(VkDevice device);
// Waits only when the fence is not yet signalled; a time-out throws.
void wait_for_fence(VkDevice device, VkFence fence, std::uint64_t timeout = fence_timeout);
// A null device is ignored.
void wait_for_device(VkDevice device);
void wait_for_queue(VkQueue queue);

VkSurfaceKHR create_window_surface(VkInstance instance, const win32::xcb_window_handle& window);
VkSurfaceCapabilitiesKHR get_surface_capabilities(VkPhysicalDevice device,
                                                  VkSurfaceKHR surface);
std::vector<VkImage> get_swapchain_images(VkDevice device, VkSwapchainKHR swapchain);
VkSurfaceFormatKHR get_surface_format(VkPhysicalDevice device, VkSurfaceKHR surface);
// R8G8B8A8_UNORM, else B8G8R8A8_UNORM, else R8G8B8A8_UNORM for a lone UNDEFINED entry,
// else the first entry.
VkSurfaceFormatKHR choose_surface_format(std::span<const VkSurfaceFormatKHR> offered);
VkPresentModeKHR get_present_mode(VkPhysicalDevice device, VkSurfaceKHR surface);
// IMMEDIATE, else MAILBOX, else FIFO; logs the offered modes and the choice.
VkPresentModeKHR choose_present_mode(std::span<const VkPresentModeKHR> offered);
std::string present_mode_name(VkPresentModeKHR mode);

// Minimum + 2, capped by the maximum unless that is 0 (no limit).
std::uint32_t swapchain_image_count(std::uint32_t min_images, std::uint32_t max_images);

struct swapchain_request {
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkSurfaceFormatKHR format{};
    VkPresentModeKHR present_mode = VK_PRESENT_MODE_FIFO_KHR;
    VkExtent2D requested{};
    VkSwapchainKHR old_swapchain = VK_NULL_HANDLE;
};
struct created_swapchain {
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    VkExtent2D extent{};
};
created_swapchain create_swapchain(VkDevice device, const VkSurfaceCapabilitiesKHR& capabilities,
                                   const swapchain_request& request);

// Attachments: colour (when the format is not UNDEFINED), then D16 depth (when asked); both
// stay in their attachment-optimal layouts, so images are moved there before the pass.
VkRenderPass create_render_pass(VkDevice device, VkFormat colour_format, bool depth,
                                bool clear_colour, bool clear_depth);
VkFramebuffer create_framebuffer(VkDevice device, VkRenderPass render_pass,
                                 std::span<const VkImageView> attachments, std::uint32_t width,
                                 std::uint32_t height);
VkPipelineLayout create_pipeline_layout(VkDevice device,
                                        std::span<const VkDescriptorSetLayout> set_layouts);

struct pipeline_description {
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    VkShaderModule vertex_shader = VK_NULL_HANDLE;
    // Null for a depth-only program without a pixel shader.
    VkShaderModule fragment_shader = VK_NULL_HANDLE;
    const input_layout_desc* input_layout = nullptr;
    bool colour_target = false;
    bool depth_target = false;
    // Source-alpha blending of the colour target.
    bool blend = false;
};
VkPipeline create_pipeline(VkDevice device, VkPipelineCache cache,
                           const pipeline_description& description);

VkDescriptorPool create_descriptor_pool(VkDevice device, std::uint32_t max_sets,
                                        std::span<const VkDescriptorPoolSize> sizes);
VkDescriptorSet allocate_descriptor_set(VkDevice device, VkDescriptorPool pool,
                                        VkDescriptorSetLayout layout);

VkSamplerAddressMode native_texture_address_mode(texture_address_mode mode);
// As above; mirror-once needs VK_KHR_sampler_mirror_clamp_to_edge on the device.
VkSamplerAddressMode sampler_address_mode(texture_address_mode mode, bool mirror_clamp_to_edge);
VkCompareOp native_comparison_function(comparison_function function);
VkFormat native_format(std::uint32_t dxgi);
std::uint32_t dxgi_format(VkFormat format);
VkImageUsageFlags native_image_usage(std::uint32_t bind_flags);
VkImageCreateInfo image_description(const texture_desc& desc);

} // namespace vyre::graphics::vulkan
