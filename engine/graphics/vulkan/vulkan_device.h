#pragma once
// The Vulkan device: instance, window surface, logical device and queue, the memory
// utility with the texture arena and upload buffer, the GLSL compiler, the pipeline cache,
// the three render passes with their framebuffer cache, the immediate context, the
// resource factory and the swap chain. Constructed with its settings; usable only once
// `initialize` has run with the window, every slot that needs the device throwing
// vulkan_error before that.
#include <cstdint>
#include <memory>
#include <string>

#include <vulkan/vulkan.h>

#include "engine/graphics/device.h"
#include "engine/graphics/object_store.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/vulkan/device_core.h"
#include "engine/graphics/vulkan/framebuffer_cache.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/vulkan_feature_level.h"
#include "platform/xcb_window.h"

namespace vyre {
class globals;
}

namespace vyre::graphics::vulkan {

class native_memory_utility;
class native_shader_compiler;
class vulkan_binding_table;
class vulkan_device_context;
class vulkan_instance;
class vulkan_resource_factory;
class vulkan_swapchain;
struct vulkan_program;
struct texture_upload_plan;

// Secondary-command-buffer modes: 0 never, 1 always, 2 on known vendors.
inline constexpr int secondary_buffers_never = 0;
inline constexpr int secondary_buffers_always = 1;
inline constexpr int secondary_buffers_by_vendor = 2;

class vulkan_device : public device {
public:
    // Stores the settings only; the registry is kept for the device's owner.
    vulkan_device(const globals* registry, bool validation, int use_secondary_command_buffers);
    ~vulkan_device() override;

    // `width` × `height` is the swap chain's size; `frames_in_flight` the constant ring's
    // size, which paces the swap chain's frames.
    void initialize(const win32::xcb_window_handle& window, int width, int height,
                    int frames_in_flight);

    std::string vendor_name() const;
    bool is_unknown_vendor() const;
    bool uses_secondary_command_buffers() const { return m_uses_secondary; }
    void execute_command_buffer(VkCommandBuffer buffer, VkFence fence, bool present);
    // Destroys the swap chain, then the surface; the window may go afterwards.
    void release_window_resources();
    // The stage change: every framebuffer goes and the arena rewinds past the live images.
    void clear_framebuffer_cache();

    vulkan_swapchain& swapchain();
    VkDevice native_device() const { return m_native_device; }
    VkQueue native_queue() const { return m_queue; }
    std::uint32_t queue_family_index() const { return m_queue_family; }
    VkPhysicalDevice native_physical_device() const { return m_physical_device; }
    framebuffer_cache& framebuffers();
    native_memory_utility& memory_utility();

    native_framebuffer get_framebuffer(native_render_target_view render_target,
                                       native_depth_stencil_view depth_stencil) override;
    // Command lists are submitted as they are executed; nothing waits here.
    void submit_executed() override;
    void submit_and_wait() override;
    graphics::feature_level* feature_level() override { return &m_feature_level; }
    device_context* immediate_context() override;
    std::unique_ptr<device_context> create_device_context() override;
    graphics::resource_factory* resource_factory() override;
    native_sampler create_sampler(const sampler_desc& desc) override;
    void destroy_sampler(native_sampler sampler) override;
    native_viewport create_viewport(const viewport& desc) override;
    void destroy_viewport(native_viewport native) override;
    std::unique_ptr<blend_state> create_blend_state(const blend_desc& desc) override;
    std::unique_ptr<rasterizer_state> create_rasterizer_state(const rasterizer_desc& desc) override;
    std::unique_ptr<depth_stencil_state> create_depth_stencil_state(
        const depth_stencil_desc& desc) override;
    native_depth_stencil_view create_depth_stencil_view(
        const native_resource& resource, const depth_stencil_view_desc* desc) override;
    native_render_target_view create_render_target_view(
        const native_resource& resource, const render_target_view_desc* desc) override;
    native_shader_resource_view create_shader_resource_view(
        const native_resource& resource, const shader_resource_view_desc* desc) override;
    native_pixel_shader create_pixel_shader(const std::string& source,
                                            const std::string& entry_point,
                                            const std::string& options,
                                            compilation_warning_mode mode) override;
    native_vertex_shader create_vertex_shader(const std::string& source,
                                              const std::string& entry_point,
                                              const std::string& options,
                                              compilation_warning_mode mode) override;
    native_shading_program create_shading_program(
        native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
        const shader_input_source_collection& inputs, const input_layout_desc& layout,
        bool colour_target, bool depth_buffer, bool alpha_blend) override;
    // Modules live as long as their shader, which several programs may share.
    void destroy_shader(native_shader shader) override;
    void destroy_shading_program(native_shading_program program) override;
    const void* vertex_input_info(native_shading_program program) override;
    native_buffer create_buffer(const buffer_desc& desc, const subresource_data* initial) override;
    void update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size,
                       const void* data) override;
    native_texture create_texture(const texture_desc& desc,
                                  const subresource_data* initial) override;
    void destroy_buffer(native_buffer buffer) override;
    // Swap-chain images die with their swap chain.
    void destroy_texture(native_texture texture) override;
    // Framebuffers that name the view go with it.
    void destroy_view(native_view view) override;
    native_parameter_binding_table create_parameter_binding_table(
        std::uint32_t entry_count, std::uint32_t kind, native_shading_program program) override;
    void destroy_parameter_binding_table(native_parameter_binding_table table) override;
    void bind_parameters_native(native_parameter_binding_table table,
                                shader_input_source_list inputs, native_shading_program program,
                                int entry) override;
    resource_memory_statistics& memory_statistics() override;

private:
    struct vertex_input_information {};

    void require_device() const;
    void create_upload_objects();
    void upload_and_transition(vulkan_texture& texture, const texture_upload_plan* plan,
                               const subresource_data* initial, VkImageLayout target);
    void release();

    const globals* m_registry;
    bool m_validation;
    int m_secondary_mode;
    bool m_uses_secondary = false;
    int m_deferred_count = 0;
    vulkan_feature_level m_feature_level;
    vertex_input_information m_vertex_input_info;

    // Destroyed in reverse: everything below goes before the device, the instance last.
    std::unique_ptr<vulkan_instance> m_instance;
    VkSurfaceKHR m_surface = VK_NULL_HANDLE;
    VkPhysicalDevice m_physical_device = VK_NULL_HANDLE;
    std::uint32_t m_vendor_id = 0;
    VkDeviceSize m_offset_alignment = 256;
    std::uint32_t m_queue_family = 0;
    VkDevice m_native_device = VK_NULL_HANDLE;
    VkQueue m_queue = VK_NULL_HANDLE;
    bool m_mirror_clamp_to_edge = false;
    std::unique_ptr<resource_memory_statistics> m_statistics;
    std::shared_ptr<native_memory_utility> m_memory;
    vulkan_buffer m_texture_upload_buffer;
    VkCommandPool m_upload_pool = VK_NULL_HANDLE;
    VkCommandBuffer m_upload_commands = VK_NULL_HANDLE;
    VkFence m_upload_fence = VK_NULL_HANDLE;
    std::unique_ptr<native_shader_compiler> m_compiler;
    VkPipelineCache m_pipeline_cache = VK_NULL_HANDLE;
    VkFormat m_colour_format = VK_FORMAT_UNDEFINED;
    render_pass_set m_render_passes;
    std::unique_ptr<framebuffer_cache> m_framebuffers;
    std::unique_ptr<device_core> m_core;
    object_store<vulkan_texture> m_textures;
    object_store<vulkan_view> m_views;
    object_store<vulkan_viewport> m_viewports;
    object_store<vulkan_buffer> m_buffers;
    object_store<vulkan_program> m_programs;
    object_store<vulkan_binding_table> m_tables;
    std::unique_ptr<vulkan_device_context> m_immediate;
    std::unique_ptr<vulkan_resource_factory> m_factory;
    std::unique_ptr<vulkan_swapchain> m_swapchain;
};

} // namespace vyre::graphics::vulkan
