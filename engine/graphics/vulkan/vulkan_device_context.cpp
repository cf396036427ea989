/*
 * Records drawing work into a ring of Vulkan command buffers. A list goes from begin_command_list
 * through clears, bindings and draws to finish_command_list and then execute_command_list, which
 * moves the ring to its next slot. Primary contexts pair each slot with a fence and submit through
 * the core; secondary ones have no fences, and a primary runs their buffers with
 * execute_secondary_command_lists. The immediate context registers itself with the core so that
 * secondaries can inherit its open render pass. Cached bindings mirror what the current buffer has
 * bound and are dropped whenever that becomes unknown.
 */
#include "engine/graphics/vulkan/vulkan_device_context.h"

#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

namespace {

// The cast is unchecked: T must be the type the handle was made from. A handle with a null pointer
// yields null, which apply_buffers and begin_render_pass test for.
template <typename T, typename Handle>
T* native(Handle handle) {
    return static_cast<T*>(handle.pointer);
}

VkImageSubresourceRange whole(VkImageAspectFlags aspect) {
    return {aspect, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
}

} // namespace

// A deferred_secondary context becomes secondary only if the core's settings enable it too;
// otherwise it gets primary buffers and fences like the other kinds.
vulkan_device_context::vulkan_device_context(device_core& core, int buffer_count,
                                             context_kind kind)
    : device_context(core.owner(), kind != context_kind::immediate),
      m_core(&core),
      m_native_device(core.native_device()),
      m_secondary(kind == context_kind::deferred_secondary &&
                  core.settings().uses_secondary_command_buffers),
      m_kind(kind),
      m_fence_timeout(fence_timeout) {
    // Secondary buffers have no fences: only a ring longer than the frames in flight keeps
    // a reset away from a buffer the GPU may still run.
    if (m_secondary && buffer_count <= core.settings().frames_in_flight) {
        // With 3 frames in flight, a ring of 3 is refused and 4 is the smallest accepted.
        VYRE_VK_FAIL("Secondary command buffer ring must be longer than the frames in flight");
    }
    try {
        m_pool = create_command_pool(m_native_device, core.handles().queue_family);
        const VkCommandBufferLevel level =
            m_secondary ? VK_COMMAND_BUFFER_LEVEL_SECONDARY : VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        for (int i = 0; i < buffer_count; ++i) {
            m_command_buffers.push_back(create_command_buffer(m_native_device, m_pool, level));
            if (!m_secondary) m_fences.push_back(create_fence(m_native_device));
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the slots built so far are
        // freed here.
        release();
        throw;
    }
    // Registered last, so a constructor that fails never leaves the core pointing at a dead
    // context.
    if (kind == context_kind::immediate) core.set_immediate_context(this);
}

vulkan_device_context::~vulkan_device_context() {
    // The comparison with this leaves another context's registration alone if one has taken over
    // since.
    if (m_kind == context_kind::immediate && m_core->immediate_context() == this) {
        m_core->set_immediate_context(nullptr);
    }
    // A failed wait leaves nothing better to do than to release anyway.
    vkDeviceWaitIdle(m_native_device);
    // Buffers and fences must not be pending on the GPU when destroyed, hence the idle wait first.
    release();
}

void vulkan_device_context::release() {
    if (!m_command_buffers.empty()) {
        vkFreeCommandBuffers(m_native_device, m_pool,
                             static_cast<std::uint32_t>(m_command_buffers.size()),
                             m_command_buffers.data());
    }
    for (const VkFence fence : m_fences) vkDestroyFence(m_native_device, fence, nullptr);
    vkDestroyCommandPool(m_native_device, m_pool, nullptr);
    m_command_buffers.clear();
    m_fences.clear();
}

// Only the requested state is reset. The binding caches stay, because they describe what the
// command buffer has already bound.
void vulkan_device_context::clear_state() { state.reset_state(); }

void vulkan_device_context::clear_render_target_view(native_render_target_view view,
                                                     const float colour[4]) {
    vulkan_view* target = native<vulkan_view>(view);
    // The colour is kept on the view because begin_render_pass uses it as the clear value when
    // secondary buffers are in use. A secondary context stops after this, as an image clear may
    // not be recorded inside a render pass; a primary must call this outside one for the same
    // reason.
    target->clear_colour = {colour[0], colour[1], colour[2], colour[3]};
    if (m_secondary) return;
    vulkan_texture& texture = *target->texture;
    transition_image(current(), texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    VkClearColorValue value{};
    for (int i = 0; i < 4; ++i) value.float32[i] = colour[i];
    const VkImageSubresourceRange range = whole(VK_IMAGE_ASPECT_COLOR_BIT);
    vkCmdClearColorImage(current(), texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &value, 1,
                         &range);
    // The clear needs the transfer layout; the image is left ready for use as an attachment.
    transition_image(current(), texture, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
}

void vulkan_device_context::clear_depth_stencil_view(native_depth_stencil_view view,
                                                     std::uint32_t, float depth, std::uint8_t) {
    vulkan_view* target = native<vulkan_view>(view);
    // Same scheme as the colour clear. The flags and stencil arguments are unused, and the range
    // names the depth aspect alone, so the 0 in the clear value touches no stencil data.
    target->clear_depth = depth;
    if (m_secondary) return;
    vulkan_texture& texture = *target->texture;
    transition_image(current(), texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    const VkClearDepthStencilValue value{depth, 0};
    const VkImageSubresourceRange range = whole(VK_IMAGE_ASPECT_DEPTH_BIT);
    vkCmdClearDepthStencilImage(current(), texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                &value, 1, &range);
    transition_image(current(), texture, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
}

mapped_subresource vulkan_device_context::map(native_resource resource, int, map_type,
                                              std::uint32_t, int size, int offset) {
    const vulkan_buffer* native_buffer = native<vulkan_buffer>(resource);
    // The sum is taken in 64 bits, so large int arguments cannot wrap. For a 256-byte buffer,
    // offset 192 with size 64 passes and size 65 fails.
    if (offset < 0 || size < 0 || static_cast<VkDeviceSize>(offset) + size > native_buffer->size) {
        VYRE_VK_FAIL("Mapped range lies outside the buffer");
    }
    // The mapping starts at `offset`, so every byte the caller may write lies inside it.
    void* mapped_resource_pointer = nullptr;
    // Size 0 maps from the offset to the end of the memory allocation.
    const VkDeviceSize length = size == 0 ? VK_WHOLE_SIZE : static_cast<VkDeviceSize>(size);
    VYRE_VK_CHECK(vkMapMemory(m_native_device, native_buffer->memory, offset, length, 0,
                              (void **)&mapped_resource_pointer));
    mapped_subresource mapped;
    mapped.data = mapped_resource_pointer;
    return mapped;
}

// Vulkan lets a memory object be mapped only once at a time, so each map needs its unmap before
// the next map of that buffer.
void vulkan_device_context::unmap(native_resource resource, int) {
    vkUnmapMemory(m_native_device, native<vulkan_buffer>(resource)->memory);
}

// A freshly begun buffer has nothing bound. Stale entries would make apply_buffers skip a bind
// that the new buffer still needs.
void vulkan_device_context::reset_caches() {
    m_last_set0 = {};
    m_vertex_cache = {};
    m_index_cache = VK_NULL_HANDLE;
}

// Reads the immediate context as it stands now, so its render pass must be open before a secondary
// list that draws inside it begins.
VkCommandBufferInheritanceInfo vulkan_device_context::inheritance() const {
    VkCommandBufferInheritanceInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_INHERITANCE_INFO;
    const vulkan_device_context* immediate = m_core->immediate_context();
    if (immediate != nullptr && immediate->in_render_pass()) {
        info.renderPass = immediate->current_render_pass();
        info.framebuffer = immediate->current_framebuffer();
    }
    return info;
}

void vulkan_device_context::begin_command_list() {
    reset_caches();
    m_present_pending = false;
    VkCommandBuffer command_buffer = current();
    if (!m_secondary) {
        // The fence is reset only right before its submit: a list begun but never executed
        // leaves it signalled for the slot's next use.
        wait_for_fence(m_native_device, m_fences[m_index], m_fence_timeout);
    }
    // Resetting a buffer the GPU may still run is invalid, so this follows the fence wait.
    // Resetting one buffer alone also needs a pool created to allow it.
    VYRE_VK_CHECK(vkResetCommandBuffer(command_buffer, VK_COMMAND_BUFFER_RESET_RELEASE_RESOURCES_BIT));
    if (!m_secondary) {
        begin_command_buffer(command_buffer, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
        return;
    }
    // A secondary buffer always needs inheritance; outside a render pass it inherits none.
    const VkCommandBufferInheritanceInfo info = inheritance();
    VkCommandBufferUsageFlags flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    // This flag declares that the whole secondary buffer lies inside the inherited pass, so it is
    // set only when there is one.
    if (info.renderPass != VK_NULL_HANDLE) flags |= VK_COMMAND_BUFFER_USAGE_RENDER_PASS_CONTINUE_BIT;
    begin_command_buffer(command_buffer, flags, &info);
}

// The buffers must have finished recording. Inside a render pass, that pass must have been begun
// with secondary_contents true.
void vulkan_device_context::execute_secondary_command_lists(
    std::uint32_t count, const graphics::native_command_buffer* buffers) {
    std::vector<VkCommandBuffer> native_buffers;
    for (std::uint32_t i = 0; i < count; ++i) {
        native_buffers.push_back(static_cast<VkCommandBuffer>(buffers[i].pointer));
    }
    // Vulkan requires a count above zero here, so an empty list records nothing.
    if (!native_buffers.empty()) vkCmdExecuteCommands(current(), count, native_buffers.data());
    // The primary's bindings are undefined after secondaries ran.
    reset_caches();
}

// Call after finish_command_list. A secondary context submits nothing and only advances its ring,
// so its buffer handle has to be fetched with native_command_buffer beforehand.
void vulkan_device_context::execute_command_list() {
    if (!m_secondary) {
        VkFence fence = m_fences[m_index];
        // A submit needs an unsignalled fence; the submit signals it again for the wait in
        // begin_command_list.
        VYRE_VK_CHECK(vkResetFences(m_native_device, 1, &fence));
        m_core->execute_command_buffer(current(), fence, m_present_pending);
    }
    m_present_pending = false;
    // In a ring of 3 the slots run 0, 1, 2 and back to 0.
    m_index = (m_index + 1) % ring_size();
}

void vulkan_device_context::finish_command_list() { end_command_buffer(current()); }

void vulkan_device_context::transition_for_binding(native_resource resource,
                                                   std::uint32_t bind_flags) {
    if (m_secondary) return;
    VkImageLayout target = VK_IMAGE_LAYOUT_UNDEFINED;
    // The parameter hides nothing in the case labels: a name before :: is looked up only among
    // namespaces, types and templates. Flags are compared whole, so a combination such as
    // shader_resource with render_target matches no case and leaves the layout alone.
    switch (bind_flags) {
    case bind_flags::shader_resource: target = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL; break;
    case bind_flags::render_target: target = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL; break;
    case bind_flags::depth_stencil: target = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL; break;
    // Any other value names no single layout.
    default: return;
    }
    transition_image(current(), *native<vulkan_texture>(resource), target);
}

void vulkan_device_context::transition_to_common(native_resource resource) {
    vulkan_texture& texture = *native<vulkan_texture>(resource);
    // Only a swap-chain image has a use for the present layout.
    if (m_secondary || !texture.swapchain_owned) return;
    transition_image(current(), texture, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    // execute_command_list passes this on with the submit, and begin_command_list clears it, so
    // the transition has to fall between the two.
    m_present_pending = true;
}

void vulkan_device_context::set_viewport(native_viewport viewport) {
    const vulkan_viewport& native_viewport = *native<vulkan_viewport>(viewport);
    vkCmdSetViewport(current(), 0, 1, &native_viewport.viewport);
    vkCmdSetScissor(current(), 0, 1, &native_viewport.scissor);
}

void vulkan_device_context::bind_program_parameters(native_parameter_binding_table table,
                                                    int entry) {
    native<vulkan_binding_table>(table)->record(current(), entry, m_last_set0);
}

// Call before bind_program_parameters, since forgetting set 0 here is what makes the next table
// start from an empty record of it.
void vulkan_device_context::apply_pipeline_state() {
    vkCmdBindPipeline(current(), VK_PIPELINE_BIND_POINT_GRAPHICS,
                      native<vulkan_shading_program>(state.program)->pipeline);
    // Another pipeline layout may disturb set 0.
    m_last_set0 = {};
    apply_buffers();
}

// Binds only what differs from the caches, looking at no more than two vertex buffers.
void vulkan_device_context::apply_buffers() {
    std::array<VkBuffer, 2> wanted{};
    bool changed = false;
    const std::size_t count = std::min(state.vertex_buffers.size(), wanted.size());
    for (std::size_t i = 0; i < count; ++i) {
        const vulkan_buffer* buffer = native<vulkan_buffer>(state.vertex_buffers[i]);
        wanted[i] = buffer != nullptr ? buffer->buffer : VK_NULL_HANDLE;
        // An empty slot never counts as a change: with A and B cached, wanting A alone rebinds
        // nothing, while wanting C alone does.
        changed = changed || (wanted[i] != VK_NULL_HANDLE && wanted[i] != m_vertex_cache[i]);
    }
    if (changed) {
        // Only the unbroken run of buffers from slot 0 is bound, since a null handle may not be
        // passed without a special device feature.
        std::size_t bound = 0;
        while (bound < count && wanted[bound] != VK_NULL_HANDLE) ++bound;
        const std::array<VkDeviceSize, 2> offsets{};
        vkCmdBindVertexBuffers(current(), 0, static_cast<std::uint32_t>(bound), wanted.data(),
                               offsets.data());
        m_vertex_cache = wanted;
    }
    const vulkan_buffer* index = native<vulkan_buffer>(state.index_buffer);
    if (index != nullptr && index->buffer != m_index_cache) {
        // Indices are read as 16 bits wide, so index buffers must hold that format.
        vkCmdBindIndexBuffer(current(), index->buffer, 0, VK_INDEX_TYPE_UINT16);
        m_index_cache = index->buffer;
    }
}

void vulkan_device_context::draw(std::uint32_t vertex_count, std::uint32_t start_vertex) {
    vkCmdDraw(current(), vertex_count, 1, start_vertex, 0);
}

void vulkan_device_context::draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                                         int base_vertex) {
    vkCmdDrawIndexed(current(), index_count, 1, start_index, base_vertex, 0);
}

graphics::native_command_buffer vulkan_device_context::native_command_buffer() {
    return {current()};
}

// Only the first render target takes part, with the depth view; either may be absent.
// secondary_contents decides whether the pass takes draws recorded inline or secondary buffers.
void vulkan_device_context::begin_render_pass(bool secondary_contents) {
    const vulkan_view* render_target =
        state.render_targets.empty() ? nullptr : native<vulkan_view>(state.render_targets[0]);
    const vulkan_view* depth_stencil = native<vulkan_view>(state.depth_stencil_view);
    const framebuffer_entry& entry = m_core->find_framebuffer(render_target, depth_stencil);
    // The passes clear on load whenever secondary buffers are in use, whatever the contents.
    std::vector<VkClearValue> clear_values;
    // Clear values are matched to attachments by position, so colour comes first and depth second;
    // with no colour target, depth takes index 0.
    if (m_core->settings().uses_secondary_command_buffers) {
        if (render_target != nullptr) {
            VkClearValue value{};
            for (int i = 0; i < 4; ++i) value.color.float32[i] = render_target->clear_colour[i];
            clear_values.push_back(value);
        }
        if (depth_stencil != nullptr) {
            VkClearValue value{};
            value.depthStencil = {depth_stencil->clear_depth, 0};
            clear_values.push_back(value);
        }
    }
    VkRenderPassBeginInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    info.renderPass = entry.render_pass;
    info.framebuffer = entry.framebuffer;
    info.renderArea = {{0, 0}, {entry.width, entry.height}};
    info.clearValueCount = static_cast<std::uint32_t>(clear_values.size());
    info.pClearValues = clear_values.data();
    vkCmdBeginRenderPass(current(), &info,
                         secondary_contents ? VK_SUBPASS_CONTENTS_SECONDARY_COMMAND_BUFFERS
                                            : VK_SUBPASS_CONTENTS_INLINE);
    // Kept for inheritance(), through which secondary lists learn the open pass and framebuffer.
    m_render_pass = entry.render_pass;
    m_framebuffer = entry.framebuffer;
}

void vulkan_device_context::end_render_pass() {
    vkCmdEndRenderPass(current());
    // Secondary lists begun after this inherit no render pass.
    m_render_pass = VK_NULL_HANDLE;
    m_framebuffer = VK_NULL_HANDLE;
}

// Reports the device-wide setting, not this context's own level, so a primary context answers true
// as well when secondaries are enabled.
bool vulkan_device_context::uses_secondary_command_buffers() {
    return m_core->settings().uses_secondary_command_buffers;
}

bool vulkan_device_context::discard_view(native_view) { return true; }

} // namespace vyre::graphics::vulkan
