/*
 * Brings up Vulkan for one X window and then makes, tracks and destroys the engine's graphics
 * objects. initialize() builds everything in dependency order and release() takes it down again.
 * Buffers, textures, views, viewports, programs and binding tables live in pools owned by the
 * device, and callers get handles holding bare addresses; samplers and shader modules are handed
 * out as raw Vulkan handles instead. Texture data goes through one shared staging buffer, command
 * buffer and fence, so each upload finishes before the next begins. Methods that need a running
 * device call require_device() first.
 */
#include "engine/graphics/vulkan/vulkan_device.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/state_objects.h"
#include "engine/graphics/view_descs.h"
#include "engine/graphics/vulkan/image_views.h"
#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/native_memory_utility.h"
#include "engine/graphics/vulkan/native_shader_compiler.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/physical_device_report.h"
#include "engine/graphics/vulkan/vulkan_device_context.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_instance.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"
#include "engine/graphics/vulkan/vulkan_pipeline.h"
#include "engine/graphics/vulkan/vulkan_render_pass.h"
#include "engine/graphics/vulkan/vulkan_resource_factory.h"
#include "engine/graphics/vulkan/vulkan_sampler.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "engine/graphics/vulkan/vulkan_texture_upload.h"

namespace vyre::graphics::vulkan {

namespace {

// Handed to the immediate context; contexts from create_device_context() get the smaller count
// below.
constexpr int immediate_buffer_count = 20;
constexpr int deferred_buffer_count = 5;

// The cast is unchecked: T must be the very type whose address was put into the handle, or the
// result points at the wrong thing. A null handle gives a null pointer.
template <typename T, typename Handle>
T* native(Handle handle) {
    return static_cast<T*>(handle.pointer);
}

// Pipelines carry fixed state, so the state objects only keep what they were made from.
struct vulkan_blend_state : blend_state {
    explicit vulkan_blend_state(const blend_desc& d) : desc(d) {}
    blend_desc desc;
};
struct vulkan_rasterizer_state : rasterizer_state {
    explicit vulkan_rasterizer_state(const rasterizer_desc& d) : desc(d) {}
    rasterizer_desc desc;
};
struct vulkan_depth_stencil_state : depth_stencil_state {
    explicit vulkan_depth_stencil_state(const depth_stencil_desc& d) : desc(d) {}
    depth_stencil_desc desc;
};

struct created_sampler {
    VkSampler native = VK_NULL_HANDLE;
};

// Judged by the usage the image was created with, not by its format; it decides which aspect a
// shader view reads.
bool is_depth_usage(const vulkan_texture& texture) {
    return (texture.description.usage & VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT) != 0;
}

// Chooses what a shader sees in channels that the format lacks. Vulkan alone would fill a missing
// alpha with 1; here it reads 0, so an R8 texel of 0.5 is sampled as (0.5, 0, 0, 0). The
// three-channel block formats keep their colour and also read alpha as 0.
VkComponentMapping shader_resource_swizzle(VkFormat format) {
    const VkComponentSwizzle r = VK_COMPONENT_SWIZZLE_R;
    const VkComponentSwizzle zero = VK_COMPONENT_SWIZZLE_ZERO;
    switch (format) {
    case VK_FORMAT_R8_UNORM:
    case VK_FORMAT_R32_SFLOAT:
    case VK_FORMAT_D16_UNORM: return {r, zero, zero, zero};
    case VK_FORMAT_BC1_RGB_UNORM_BLOCK:
    case VK_FORMAT_BC1_RGB_SRGB_BLOCK:
    case VK_FORMAT_ETC2_R8G8B8_UNORM_BLOCK:
    case VK_FORMAT_ETC2_R8G8B8_SRGB_BLOCK:
        return {r, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B, zero};
    default:
        return {r, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B, VK_COMPONENT_SWIZZLE_A};
    }
}

// A 2D view is one layer.
VkImageViewCreateInfo view_info_of(const vulkan_texture& texture, VkImageAspectFlags aspect,
                                   std::uint32_t first_level, std::uint32_t levels,
                                   std::uint32_t first_layer) {
    return view_info_for(texture, {aspect, first_level, levels, first_layer, 1});
}

// view_all and counts past the image stop at its last layer.
std::uint32_t chosen_layer(const vulkan_texture& texture, std::uint32_t first) {
    // The index must name an existing layer and is returned unchanged. With 4 layers, 3 passes
    // while 4 throws, and so does view_all.
    if (first == view_all || first >= texture.description.arrayLayers) {
        VYRE_VK_FAIL(format_message("View slice %1% outside the texture's %2% layers", first,
                                    texture.description.arrayLayers));
    }
    return first;
}

// Picks the layout a new texture is left in. Depth is tested first: a depth texture that shaders
// also read starts out readable, so it has to be moved to the attachment layout before its first
// depth pass. A colour target starts as an attachment even when it can be sampled too.
VkImageLayout target_layout(const texture_desc& desc) {
    if ((desc.bind_flags & bind_flags::depth_stencil) != 0) {
        return (desc.bind_flags & bind_flags::shader_resource) != 0
                   ? VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL
                   : VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    }
    if ((desc.bind_flags & bind_flags::render_target) != 0) {
        return VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    }
    return VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
}

} // namespace

// Only stores the settings; no Vulkan object exists until initialize() runs.
vulkan_device::vulkan_device(const globals* registry, bool validation,
                             int use_secondary_command_buffers)
    : m_registry(registry),
      m_validation(validation),
      m_secondary_mode(use_secondary_command_buffers) {}

// Calling release() earlier by hand is fine: it clears the device, the surface and the owners, so
// this second run finds nothing left to destroy.
vulkan_device::~vulkan_device() { release(); }

// Undoes initialize(). The null checks let it also run after an initialize() that threw half-way,
// when only some of the objects exist.
void vulkan_device::release() {
    // Vulkan forbids destroying objects that submitted work still uses, so the queues are emptied
    // before anything goes.
    if (m_native_device != VK_NULL_HANDLE) vkDeviceWaitIdle(m_native_device);
    // The factory's cached samplers and states come back through this device.
    m_factory.reset();
    // Both were built on *m_core, so they go before it.
    m_swapchain.reset();
    m_immediate.reset();
    if (m_native_device != VK_NULL_HANDLE) {
        // Tables were built from programs and views from textures, so in each pair the dependent
        // one is drained first.
        m_tables.drain([](vulkan_binding_table&) {});
        m_programs.drain([this](vulkan_program& program) { destroy_vulkan_program(m_native_device, program); });
        m_views.drain([this](vulkan_view& view) { vkDestroyImageView(m_native_device, view.view, nullptr); });
        m_viewports.drain([](vulkan_viewport&) {});
        // Without the memory utility no buffer or texture can have been made, so there is nothing
        // to drain.
        if (m_memory) {
            m_buffers.drain([this](vulkan_buffer& buffer) { m_memory->destroy_buffer(buffer); });
            m_textures.drain([this](vulkan_texture& texture) { m_memory->destroy_texture(texture); });
        }
    }
    m_framebuffers.reset();
    m_core.reset();
    if (m_native_device != VK_NULL_HANDLE) {
        destroy_render_passes(m_native_device, m_render_passes);
        vkDestroyPipelineCache(m_native_device, m_pipeline_cache, nullptr);
        vkDestroyFence(m_native_device, m_upload_fence, nullptr);
        // Destroying the pool also frees m_upload_commands, which is why that buffer has no call
        // of its own.
        vkDestroyCommandPool(m_native_device, m_upload_pool, nullptr);
        // The staging buffer is returned through m_memory, so this must stay ahead of the reset of
        // m_memory below.
        if (m_memory && m_texture_upload_buffer.buffer != VK_NULL_HANDLE) {
            m_memory->destroy_buffer(m_texture_upload_buffer);
        }
    }
    m_pipeline_cache = VK_NULL_HANDLE;
    m_upload_fence = VK_NULL_HANDLE;
    m_upload_pool = VK_NULL_HANDLE;
    m_compiler.reset();
    m_memory.reset();
    m_statistics.reset();
    // A logical device may only be destroyed once the objects made from it are gone, hence its
    // place after the resets above.
    if (m_native_device != VK_NULL_HANDLE) vkDestroyDevice(m_native_device, nullptr);
    m_native_device = VK_NULL_HANDLE;
    // The swap chain that presented to this surface is already gone, and the instance that made it
    // is still alive; Vulkan requires both.
    if (m_surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(m_instance->native(), m_surface, nullptr);
    m_surface = VK_NULL_HANDLE;
    // Last: the debug callback still reports the teardown above.
    m_instance.reset();
}

// The order of the steps is the order of their needs: instance, surface, physical device, logical
// device, memory, passes, framebuffers, core, contexts, swap chain. A failure throws and leaves
// the finished part in the members, where release() finds it.
void vulkan_device::initialize(const win32::xcb_window_handle& window, int width, int height,
                               int frames_in_flight) {
    // The instance serves as the mark of a started device; release() clears it last.
    if (m_instance) VYRE_VK_FAIL("The Vulkan device is already initialised");
    // The size is cast to unsigned further down, where a negative value would turn into a huge
    // one.
    if (width <= 0 || height <= 0 || frames_in_flight < 1) {
        VYRE_VK_FAIL("Vulkan device needs a positive size and at least one frame in flight");
    }
    if (window.connection == nullptr || window.window == 0) {
        VYRE_VK_FAIL("Vulkan device needs an X window to present into");
    }
    m_instance = std::make_unique<vulkan_instance>(m_validation);
    const VkInstance instance = m_instance->native();
    // The surface comes before the choice of queue family because find_queue_family_index() takes
    // it as input.
    m_surface = create_window_surface(instance, window);
    log_physical_devices(instance);
    const std::vector<VkPhysicalDevice> devices = enumerate_physical_devices(instance);
    if (devices.empty()) VYRE_VK_FAIL("No Vulkan device found");
    // The first device listed is used without any ranking; the log written above shows what else
    // was there.
    m_physical_device = devices.front();
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(m_physical_device, &properties);
    m_vendor_id = properties.vendorID;
    m_offset_alignment = properties.limits.minUniformBufferOffsetAlignment;
    // is_unknown_vendor() reads m_vendor_id, so this line has to follow its assignment.
    m_uses_secondary = decide_secondary_command_buffers(m_secondary_mode, is_unknown_vendor());

    m_queue_family = find_queue_family_index(m_physical_device, m_surface);
    const created_device created = create_device(m_physical_device, m_queue_family, m_validation);
    m_native_device = created.device;
    // create_sampler() needs this later to decide how mirror-once addressing is expressed.
    m_mirror_clamp_to_edge = created.mirror_clamp_to_edge;
    vkGetDeviceQueue(m_native_device, m_queue_family, 0, &m_queue);

    m_statistics = std::make_unique<resource_memory_statistics>(logging::global_logger());
    memory_utility_setup setup;
    setup.device = m_native_device;
    setup.physical_device = m_physical_device;
    setup.queue = m_queue;
    setup.queue_family = m_queue_family;
    // The arena is sized once from the starting window and has no way to grow. For 1280 × 720 this
    // is 14745600 + 75497472 = 90243072 bytes.
    setup.arena_size = texture_arena::size_for(static_cast<std::uint32_t>(width),
                                               static_cast<std::uint32_t>(height));
    m_memory = std::make_shared<native_memory_utility>(setup);
    // Needs m_memory for the staging buffer and the queue family for the command pool.
    create_upload_objects();
    m_compiler = std::make_unique<native_shader_compiler>(m_native_device);
    m_pipeline_cache = create_pipeline_cache(m_native_device);

    // The passes need the colour format before the swap chain, whose back buffers get their
    // framebuffers as it is made; the chain picks the same surface format.
    m_colour_format = get_surface_format(m_physical_device, m_surface).format;
    m_render_passes = create_render_passes(m_native_device, m_colour_format, m_uses_secondary);
    m_framebuffers = std::make_unique<framebuffer_cache>(m_native_device, m_render_passes);
    device_handles handles{instance, m_physical_device, m_native_device, m_queue, m_queue_family};
    device_core_settings settings;
    settings.uses_secondary_command_buffers = m_uses_secondary;
    settings.frames_in_flight = frames_in_flight;
    // The core receives this device and the framebuffer cache by reference, so the cache must
    // exist already. From here on require_device() passes, which lets code run by the swap chain's
    // constructor call back into the device.
    m_core = std::make_unique<device_core>(handles, *this, *m_framebuffers, settings);
    m_immediate = std::make_unique<vulkan_device_context>(*m_core, immediate_buffer_count,
                                                          context_kind::immediate);
    m_factory = std::make_unique<vulkan_resource_factory>(*this);

    swapchain_setup chain;
    chain.surface = m_surface;
    chain.width = static_cast<std::uint32_t>(width);
    chain.height = static_cast<std::uint32_t>(height);
    chain.frame_count = frames_in_flight;
    m_swapchain = std::make_unique<vulkan_swapchain>(*m_core, chain);
    // Pipelines and framebuffers fit only render passes of the same attachment format, so a
    // mismatch ends start-up here and not at the first draw.
    if (m_swapchain->format() != m_colour_format) {
        VYRE_VK_FAIL("Swap chain format differs from the render passes' format");
    }
    m_feature_level.set_back_buffer_format(dxgi_format(m_swapchain->format()));
}

// Makes what upload_and_transition() reuses for each texture: a staging buffer of fixed size, a
// command buffer and a fence.
void vulkan_device::create_upload_objects() {
    buffer_desc upload;
    upload.byte_size = static_cast<std::uint32_t>(texture_upload_buffer_size);
    upload.usage = resource_usage::staging_read_write;
    m_texture_upload_buffer = m_memory->create_buffer(upload, nullptr);
    // Texture uploads have their own command buffer: a frame being recorded on the
    // immediate context must not be reset by one.
    m_upload_pool = create_command_pool(m_native_device, m_queue_family);
    m_upload_commands = create_command_buffer(m_native_device, m_upload_pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY);
    // The fence starts out signalled, so the wait at the head of the first upload returns at once.
    m_upload_fence = create_fence(m_native_device);
}

// Testing m_core alone is enough: initialize() makes it after the statistics, memory utility,
// compiler and framebuffer cache, and release() clears it.
void vulkan_device::require_device() const {
    if (m_core == nullptr) VYRE_VK_FAIL("The Vulkan device is not initialised");
}

std::string vulkan_device::vendor_name() const { return vulkan::vendor_name(m_vendor_id); }

bool vulkan_device::is_unknown_vendor() const { return vulkan::is_unknown_vendor(vendor_name()); }

void vulkan_device::execute_command_buffer(VkCommandBuffer buffer, VkFence fence, bool present) {
    require_device();
    m_core->execute_command_buffer(buffer, fence, present);
}

// Drops only what is tied to the window; device, memory and resources stay. The swap chain must go
// before its surface, and afterwards swapchain() throws.
void vulkan_device::release_window_resources() {
    m_swapchain.reset();
    if (m_surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(m_instance->native(), m_surface, nullptr);
    m_surface = VK_NULL_HANDLE;
}

// Does more than its name says: it also rewinds the texture memory. Textures that are to give
// their space back have to be destroyed before this call, since live ones hold the mark up.
void vulkan_device::clear_framebuffer_cache() {
    require_device();
    m_memory->rewind_arena();
    m_framebuffers->clear();
}

vulkan_swapchain& vulkan_device::swapchain() {
    if (m_swapchain == nullptr) VYRE_VK_FAIL("The Vulkan device has no swap chain");
    return *m_swapchain;
}

framebuffer_cache& vulkan_device::framebuffers() {
    require_device();
    return *m_framebuffers;
}

native_memory_utility& vulkan_device::memory_utility() {
    require_device();
    return *m_memory;
}

// Two null views give an empty handle. Otherwise either view may be missing, as in a depth-only
// pass. The formats are checked first because the render passes were made for m_colour_format, and
// prepare() gets the same pair before find() is asked for it.
native_framebuffer vulkan_device::get_framebuffer(native_render_target_view render_target,
                                                  native_depth_stencil_view depth_stencil) {
    require_device();
    const vulkan_view* colour = native<vulkan_view>(render_target);
    const vulkan_view* depth = native<vulkan_view>(depth_stencil);
    if (colour == nullptr && depth == nullptr) return {};
    check_attachment_formats(colour, depth, m_colour_format);
    m_framebuffers->prepare(colour, depth);
    return {m_framebuffers->find(colour, depth).framebuffer};
}

// There is nothing to flush: execute_command_buffer() passes each buffer on to the core at once.
void vulkan_device::submit_executed() {}

// Waits for the whole device, not for one fence. Before initialize() this does nothing, as a null
// device is ignored.
void vulkan_device::submit_and_wait() {
    submit_executed();
    wait_for_device(m_native_device);
}

// Null until initialize() has made it; the device keeps ownership.
device_context* vulkan_device::immediate_context() { return m_immediate.get(); }

std::unique_ptr<device_context> vulkan_device::create_device_context() {
    require_device();
    // The first context made here is primary: it builds what the others run inside.
    const context_kind kind = m_deferred_count > 0 && m_uses_secondary
                                  ? context_kind::deferred_secondary
                                  : context_kind::deferred_primary;
    auto context = std::make_unique<vulkan_device_context>(*m_core, deferred_buffer_count, kind);
    // Counted only after the context was built, so a failed attempt does not use up the primary
    // place. With secondary buffers on, the first call gives a primary context and the second and
    // third give secondary ones; with them off, all are primary.
    ++m_deferred_count;
    return context;
}

graphics::resource_factory* vulkan_device::resource_factory() { return m_factory.get(); }

native_sampler vulkan_device::create_sampler(const sampler_desc& desc) {
    require_device();
    const VkSamplerCreateInfo create_info = sampler_create_info(desc, m_mirror_clamp_to_edge);
    created_sampler made;
    created_sampler* sampler_object = &made;
    VYRE_VK_CHECK(vkCreateSampler(m_native_device, &create_info, nullptr, &sampler_object->native));
    return {made.native};
}

// Samplers are in no pool, so release() does not find leftovers; whoever holds one must give it
// back while the device exists.
void vulkan_device::destroy_sampler(native_sampler sampler) {
    vkDestroySampler(m_native_device, static_cast<VkSampler>(sampler.pointer), nullptr);
}

// Makes no Vulkan object, so it works without a running device. The casts drop fractions: an x of
// 10.7 and a width of 99.5 give a scissor from 10 that is 99 wide, while the viewport keeps the
// floats. Width and height must not be negative, since such floats have no defined unsigned value.
native_viewport vulkan_device::create_viewport(const viewport& desc) {
    auto made = std::make_unique<vulkan_viewport>();
    made->viewport = {desc.x, desc.y, desc.width, desc.height, desc.min_depth, desc.max_depth};
    made->scissor = {{static_cast<std::int32_t>(desc.x), static_cast<std::int32_t>(desc.y)},
                     {static_cast<std::uint32_t>(desc.width), static_cast<std::uint32_t>(desc.height)}};
    return {m_viewports.add(std::move(made))};
}

// The pool gives ownership back and the result is dropped, which frees the viewport.
void vulkan_device::destroy_viewport(native_viewport native) { m_viewports.take(native.pointer); }

std::unique_ptr<blend_state> vulkan_device::create_blend_state(const blend_desc& desc) {
    return std::make_unique<vulkan_blend_state>(desc);
}

std::unique_ptr<rasterizer_state> vulkan_device::create_rasterizer_state(const rasterizer_desc& desc) {
    return std::make_unique<vulkan_rasterizer_state>(desc);
}

std::unique_ptr<depth_stencil_state> vulkan_device::create_depth_stencil_state(
    const depth_stencil_desc& desc) {
    return std::make_unique<vulkan_depth_stencil_state>(desc);
}

// Without a description the view covers level 0 of layer 0. The level is passed on as given, while
// the layer is checked by chosen_layer().
native_depth_stencil_view vulkan_device::create_depth_stencil_view(
    const native_resource& resource, const depth_stencil_view_desc* desc) {
    require_device();
    vulkan_texture& texture = *native<vulkan_texture>(resource);
    // An attachment is one level of one layer; a slice view picks its layer.
    const std::uint32_t level = desc != nullptr ? desc->mip_slice : 0;
    const std::uint32_t layer = desc != nullptr ? chosen_layer(texture, desc->first_array_slice) : 0;
    return {m_views.add(
        create_image_view(m_native_device, texture, view_kind::depth_stencil,
                          view_info_of(texture, VK_IMAGE_ASPECT_DEPTH_BIT, level, 1, layer)))};
}

// The view follows from the texture alone; the description has no influence on it.
native_render_target_view vulkan_device::create_render_target_view(
    const native_resource& resource, const render_target_view_desc*) {
    require_device();
    vulkan_texture& texture = *native<vulkan_texture>(resource);
    return {m_views.add(vulkan::create_render_target_view(m_native_device, texture))};
}

// The requested slice counts only for textures with more than one layer. A single-layer texture
// gets layer 0 whatever the description says, so even view_all is accepted there.
native_shader_resource_view vulkan_device::create_shader_resource_view(
    const native_resource& resource, const shader_resource_view_desc* desc) {
    require_device();
    vulkan_texture& texture = *native<vulkan_texture>(resource);
    // A 2D view of an array texture (the shadow maps, one layer per light) sees one layer.
    const std::uint32_t layer = desc != nullptr && texture.description.arrayLayers > 1
                                    ? chosen_layer(texture, desc->first_array_slice)
                                    : 0;
    const VkImageAspectFlags aspect =
        is_depth_usage(texture) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
    VkImageViewCreateInfo view_info =
        view_info_of(texture, aspect, 0, texture.description.mipLevels, layer);
    // Set only for shader views: Vulkan demands the identity mapping for views used as framebuffer
    // attachments.
    view_info.components = shader_resource_swizzle(texture.description.format);
    return {m_views.add(
        create_image_view(m_native_device, texture, view_kind::shader_resource, view_info))};
}

// The handle is the shader module itself and is in no pool, so it has to come back through
// destroy_shader().
native_pixel_shader vulkan_device::create_pixel_shader(const std::string& source,
                                                       const std::string& entry_point,
                                                       const std::string&, compilation_warning_mode) {
    require_device();
    return {m_compiler->create_shader(source, entry_point, VK_SHADER_STAGE_FRAGMENT_BIT)};
}

native_vertex_shader vulkan_device::create_vertex_shader(const std::string& source,
                                                         const std::string& entry_point,
                                                         const std::string&,
                                                         compilation_warning_mode) {
    require_device();
    return {m_compiler->create_shader(source, entry_point, VK_SHADER_STAGE_VERTEX_BIT)};
}

// Turns the shader inputs into a layout plan and builds layout and pipeline from it. The three
// flags become fixed parts of the pipeline, so a change of targets or blending needs another
// program. The pixel shader may be null for a depth-only program.
native_shading_program vulkan_device::create_shading_program(
    native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
    const shader_input_source_collection& inputs, const input_layout_desc& layout,
    bool colour_target, bool depth_buffer, bool alpha_blend) {
    require_device();
    const std::vector<program_input> found = program_inputs_of(inputs);
    const program_layout_plan plan = plan_program_layout(found, colour_target);
    program_request request;
    request.vertex_shader = static_cast<VkShaderModule>(vertex_shader.pointer);
    request.fragment_shader = static_cast<VkShaderModule>(pixel_shader.pointer);
    request.input_layout = &layout;
    // The pipeline must later run inside a compatible render pass, so this choice has to match the
    // targets bound at draw time: both give colour_depth, colour alone gives colour, depth alone
    // gives depth.
    request.render_pass = colour_target && depth_buffer ? m_render_passes.colour_depth
                          : colour_target               ? m_render_passes.colour
                                                        : m_render_passes.depth;
    request.colour_target = colour_target;
    request.depth_target = depth_buffer;
    request.blend = alpha_blend;
    auto program = create_vulkan_program(m_native_device, m_pipeline_cache, plan, request);
    // The handle stores the address as the base type. Readers must therefore cast it to
    // vulkan_shading_program first and only then down to vulkan_program, as a direct cast from the
    // untyped pointer would skip any base offset.
    vulkan_shading_program* base = m_programs.add(std::move(program));
    return {base};
}

// A shader handed back after release() is ignored, as there is no device left to call.
void vulkan_device::destroy_shader(native_shader shader) {
    if (m_native_device == VK_NULL_HANDLE) return;
    vkDestroyShaderModule(m_native_device, static_cast<VkShaderModule>(shader.pointer), nullptr);
}

// Ownership leaves the pool before the Vulkan objects go, so release() cannot destroy the program
// again.
void vulkan_device::destroy_shading_program(native_shading_program program) {
    auto* base = native<vulkan_shading_program>(program);
    const std::unique_ptr<vulkan_program> taken = m_programs.take(static_cast<vulkan_program*>(base));
    if (taken) destroy_vulkan_program(m_native_device, *taken);
}

const void* vulkan_device::vertex_input_info(native_shading_program) { return &m_vertex_input_info; }

// The pool owns the buffer and the handle is its address, valid until destroy_buffer() or
// release().
native_buffer vulkan_device::create_buffer(const buffer_desc& desc, const subresource_data* initial) {
    require_device();
    auto made = std::make_unique<vulkan_buffer>(m_memory->create_buffer(desc, initial));
    return {m_buffers.add(std::move(made))};
}

void vulkan_device::update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size,
                                  const void* data) {
    require_device();
    m_memory->set_buffer_segment(*native<vulkan_buffer>(buffer), offset, size, data);
}

// Checks the data, makes the image, then fills it and moves it to its starting layout. On return
// the GPU work is finished and the texture can be used.
native_texture vulkan_device::create_texture(const texture_desc& desc,
                                             const subresource_data* initial) {
    require_device();
    VkImageCreateInfo info = image_description(desc);
    // Any texture can be read back, which the tests rely on.
    info.usage |= VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    // Render and depth targets start without contents, whatever was passed.
    constexpr std::uint32_t target_binds = bind_flags::depth_stencil | bind_flags::render_target;
    std::optional<texture_upload_plan> plan;
    // File data is checked before any image exists.
    if (initial != nullptr && (desc.bind_flags & target_binds) == 0) {
        // A plan exists only for textures that are not targets; without one the upload below is
        // just a layout change.
        plan = plan_texture_upload(desc, info.format, initial);
    }
    auto texture = std::make_unique<vulkan_texture>(m_memory->create_texture(info));
    // The texture is not in the pool yet, so nobody else would free its image if the upload threw.
    try {
        upload_and_transition(*texture, plan ? &*plan : nullptr, initial, target_layout(desc));
    } catch (...) {
        m_memory->destroy_texture(*texture);
        throw;
    }
    return {m_textures.add(std::move(texture))};
}

// Blocks until the GPU has carried out the copy and the layout change. A null plan skips the copy,
// and initial is then not read.
void vulkan_device::upload_and_transition(vulkan_texture& texture, const texture_upload_plan* plan,
                                          const subresource_data* initial, VkImageLayout target) {
    if (plan != nullptr) {
        unsigned char* mapped_target_buffer = nullptr;
        VYRE_VK_CHECK(vkMapMemory(m_native_device, m_texture_upload_buffer.memory, 0,
                                  plan->total_bytes, 0,
                                  reinterpret_cast<void**>(&mapped_target_buffer)));
        // Region i belongs to initial[i], so both must be in the same order. A region with
        // bufferOffset 16384 and a slice_pitch of 4096 fills bytes 16384 to 20479.
        for (std::size_t i = 0; i < plan->regions.size(); ++i) {
            std::memcpy(mapped_target_buffer + plan->regions[i].bufferOffset, initial[i].data,
                        initial[i].slice_pitch);
        }
        vkUnmapMemory(m_native_device, m_texture_upload_buffer.memory);
    }
    // The upload buffer is shared by every upload: the wait below frees it for the next.
    wait_for_fence(m_native_device, m_upload_fence);
    // A command buffer may not be reset while the GPU still runs it, hence the wait before this.
    VYRE_VK_CHECK(vkResetCommandBuffer(m_upload_commands, 0));
    begin_command_buffer(m_upload_commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
    if (plan != nullptr) {
        // The copy command names this layout for the image, so the change has to be recorded ahead
        // of it.
        transition_image(m_upload_commands, texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
        vkCmdCopyBufferToImage(m_upload_commands, m_texture_upload_buffer.buffer, texture.image,
                               VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                               static_cast<std::uint32_t>(plan->regions.size()),
                               plan->regions.data());
    }
    transition_image(m_upload_commands, texture, target);
    end_command_buffer(m_upload_commands);
    // Reset only now, right before the submission: if recording throws, the fence is still
    // signalled and the next upload does not wait for work that was never submitted.
    VYRE_VK_CHECK(vkResetFences(m_native_device, 1, &m_upload_fence));
    VkSubmitInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    info.commandBufferCount = 1;
    info.pCommandBuffers = &m_upload_commands;
    VYRE_VK_CHECK(vkQueueSubmit(m_queue, 1, &info, m_upload_fence));
    // Waits at most the default 4.3 seconds and throws after that.
    wait_for_fence(m_native_device, m_upload_fence);
}

// Taking the buffer out of the pool first means that release() will not meet it again.
void vulkan_device::destroy_buffer(native_buffer buffer) {
    const std::unique_ptr<vulkan_buffer> taken = m_buffers.take(buffer.pointer);
    if (taken) m_memory->destroy_buffer(*taken);
}

void vulkan_device::destroy_texture(native_texture texture) {
    const std::unique_ptr<vulkan_texture> taken = m_textures.take(texture.pointer);
    if (taken) m_memory->destroy_texture(*taken);
}

void vulkan_device::destroy_view(native_view view) {
    const std::unique_ptr<vulkan_view> taken = m_views.take(view.pointer);
    // When the pool hands nothing back there is no view to evict or destroy.
    if (!taken) return;
    // Before the address can come back for a new view.
    m_framebuffers->evict(taken.get());
    vkDestroyImageView(m_native_device, taken->view, nullptr);
}

// The table is built for one program and its descriptor layout, so it should be destroyed before
// that program. m_offset_alignment is the device's smallest step between uniform buffer offsets.
native_parameter_binding_table vulkan_device::create_parameter_binding_table(
    std::uint32_t entry_count, std::uint32_t, native_shading_program program) {
    require_device();
    const auto* base = native<vulkan_shading_program>(program);
    auto table = std::make_unique<vulkan_binding_table>(
        m_native_device, *static_cast<const vulkan_program*>(base), entry_count, m_offset_alignment);
    return {m_tables.add(std::move(table))};
}

void vulkan_device::destroy_parameter_binding_table(native_parameter_binding_table table) {
    m_tables.take(table.pointer);
}

// The program argument is not needed, as the table already got its program when it was made. The
// handle must be a live table, since it is dereferenced without a test.
void vulkan_device::bind_parameters_native(native_parameter_binding_table table,
                                           shader_input_source_list inputs,
                                           native_shading_program, int entry) {
    native<vulkan_binding_table>(table)->bind(inputs, entry);
}

resource_memory_statistics& vulkan_device::memory_statistics() {
    require_device();
    return *m_statistics;
}

} // namespace vyre::graphics::vulkan
