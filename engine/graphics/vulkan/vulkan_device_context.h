#pragma once
// A device context over a ring of command buffers from its own pool. The immediate context
// records primary buffers and submits them; render-thread contexts record either primary
// buffers (executed in order on the main thread) or secondary ones, run inside the
// immediate context's render pass. Only contexts whose lists run in recording order move
// images between layouts; secondary contexts never record barriers.
#include <array>
#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/device_context.h"
#include "engine/graphics/vulkan/device_core.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"

namespace vyre::graphics::vulkan {

enum class context_kind {
    immediate,
    // Made by create_device_context: primary, or secondary when the device uses them.
    deferred_primary,
    deferred_secondary,
};

class vulkan_device_context : public device_context {
public:
    vulkan_device_context(device_core& core, int buffer_count, context_kind kind);
    ~vulkan_device_context() override;

    void clear_state() override;
    void clear_render_target_view(native_render_target_view view, const float colour[4]) override;
    // Depth only: the render passes have no stencil.
    void clear_depth_stencil_view(native_depth_stencil_view view, std::uint32_t flags,
                                  float depth, std::uint8_t stencil) override;
    mapped_subresource map(native_resource resource, int subresource, map_type type,
                           std::uint32_t flags, int size, int offset) override;
    void unmap(native_resource resource, int subresource) override;
    void begin_command_list() override;
    void execute_secondary_command_lists(std::uint32_t count,
                                         const graphics::native_command_buffer* buffers) override;
    void execute_command_list() override;
    void finish_command_list() override;
    void transition_for_binding(native_resource resource, std::uint32_t bind_flags) override;
    void transition_to_common(native_resource resource) override;
    void set_viewport(native_viewport viewport) override;
    void bind_program_parameters(native_parameter_binding_table table, int entry) override;
    void apply_pipeline_state() override;
    void apply_buffers() override;
    void draw(std::uint32_t vertex_count, std::uint32_t start_vertex) override;
    void draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                      int base_vertex) override;
    // The current buffer: read it before execute_command_list moves on.
    graphics::native_command_buffer native_command_buffer() override;
    void begin_render_pass(bool secondary_contents) override;
    void end_render_pass() override;
    bool uses_secondary_command_buffers() override;
    bool discard_view(native_view view) override;

    bool is_secondary() const { return m_secondary; }
    bool in_render_pass() const { return m_render_pass != VK_NULL_HANDLE; }
    VkRenderPass current_render_pass() const { return m_render_pass; }
    VkFramebuffer current_framebuffer() const { return m_framebuffer; }
    bool present_pending() const { return m_present_pending; }
    int ring_index() const { return m_index; }
    int ring_size() const { return static_cast<int>(m_command_buffers.size()); }
    // Wait for the ring slot's earlier submit; long enough for a frame under load.
    void set_fence_timeout(std::uint64_t nanoseconds) { m_fence_timeout = nanoseconds; }

private:
    VkCommandBuffer current() const { return m_command_buffers[m_index]; }
    void reset_caches();
    VkCommandBufferInheritanceInfo inheritance() const;
    void release();

    device_core* m_core;
    VkDevice m_native_device;
    set0_binding_memory m_last_set0;
    int m_index = 0;
    bool m_secondary;
    context_kind m_kind;
    std::vector<VkCommandBuffer> m_command_buffers;
    std::vector<VkFence> m_fences;
    std::array<VkBuffer, 2> m_vertex_cache{};
    VkBuffer m_index_cache = VK_NULL_HANDLE;
    VkCommandPool m_pool = VK_NULL_HANDLE;
    VkRenderPass m_render_pass = VK_NULL_HANDLE;
    VkFramebuffer m_framebuffer = VK_NULL_HANDLE;
    bool m_present_pending = false;
    std::uint64_t m_fence_timeout;
};

} // namespace vyre::graphics::vulkan
