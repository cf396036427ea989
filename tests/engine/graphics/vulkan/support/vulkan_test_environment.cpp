/*
 * Brings up a Vulkan instance, device and queue on a software driver, builds the engine objects on
 * top of them, and makes and reads back images for tests. vulkan_environment owns the raw handles;
 * core_environment borrows them for its render passes, framebuffer cache, device core and memory
 * utility, so it must be destroyed first. Targets take their image from that memory utility and go
 * back through destroy_target. Reading back submits to the same queue as the drawing and waits for
 * it, so pixels reflect all work submitted earlier.
 */
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/logger.h"
#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/image_views.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_texture_upload.h"

namespace vyre::graphics::vulkan::testing {

// Has to run before the instance is created, since the loader reads these variables then. The last
// argument of 0 keeps a value that is already set.
void use_lavapipe() {
    setenv("VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);
    // The validation layer would otherwise leave its shader cache in the temporary folder.
    setenv("VK_LAYER_DISABLES", "VK_VALIDATION_FEATURE_DISABLE_SHADER_VALIDATION_CACHE_EXT", 0);
    // The loader unloads driver and layers with the instance; kept mapped, what they leak
    // at exit is reported under their own names, which the leak suppressions match.
    static const bool kept = [] {
        // As a static's initialiser this runs once per process, however many environments are
        // made. The result of dlopen is not looked at: a library that cannot be loaded is just not
        // pinned.
        for (const char* library : {"/usr/lib/x86_64-linux-gnu/libvulkan_lvp.so",
                                    "libVkLayer_khronos_validation.so",
                                    "libVkLayer_MESA_device_select.so"}) {
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
        return true;
    }();
    (void)kept;
    // Mesa complains on stderr without it; the test home lies inside the build tree.
    if (const char* home = std::getenv("HOME")) setenv("XDG_RUNTIME_DIR", home, 0);
}

namespace {

// Returns the lowest family index with the graphics bit and throws when there is none. It does not
// ask about presentation, so it serves only the case without a window.
std::uint32_t any_graphics_family(VkPhysicalDevice device) {
    std::uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        if ((families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0) return i;
    }
    throw std::runtime_error("no graphics queue family");
}

} // namespace

// Each step feeds the next: the instance gives the physical device, that and the optional surface
// give the queue family, and the family is needed to create the device and fetch its queue. The
// window is used only during construction here, but the surface made from it lives until release.
vulkan_environment::vulkan_environment(const win32::xcb_window* window) {
    use_lavapipe();
    m_handles.instance = create_instance(true);
    try {
        // Made right after the instance, so that reports from the later steps are caught too.
        m_callback = create_and_initialize_debug_callback(m_handles.instance);
        m_handles.physical_device = enumerate_physical_devices(m_handles.instance).front();
        if (window != nullptr) {
            // The surface comes before the family because the family search takes it as input.
            m_surface = create_window_surface(m_handles.instance, window->handle());
            m_handles.queue_family = find_queue_family_index(m_handles.physical_device, m_surface);
        } else {
            m_handles.queue_family = any_graphics_family(m_handles.physical_device);
        }
        const created_device created =
            create_device(m_handles.physical_device, m_handles.queue_family, true);
        m_handles.device = created.device;
        m_mirror_clamp = created.mirror_clamp_to_edge;
        vkGetDeviceQueue(m_handles.device, m_handles.queue_family, 0, &m_handles.queue);
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was created up to that
        // point is given back here before the error goes on.
        release();
        throw;
    }
}

vulkan_environment::~vulkan_environment() { release(); }

// Called from the destructor and from a constructor that failed halfway, so handles may still be
// null. Device and surface both belong to the instance and go before it. Each member is cleared
// once its object is destroyed.
void vulkan_environment::release() {
    if (m_handles.device != VK_NULL_HANDLE) {
        // A device may not be destroyed while its queues still have work running.
        vkDeviceWaitIdle(m_handles.device);
        vkDestroyDevice(m_handles.device, nullptr);
        m_handles.device = VK_NULL_HANDLE;
    }
    if (m_surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(m_handles.instance, m_surface, nullptr);
    m_surface = VK_NULL_HANDLE;
    // The callback outlives the device, so validation reports raised while the device is being
    // destroyed, such as objects left alive, still reach the log.
    destroy_debug_callback(m_handles.instance, m_callback);
    m_callback = {};
    if (m_handles.instance != VK_NULL_HANDLE) vkDestroyInstance(m_handles.instance, nullptr);
    m_handles.instance = VK_NULL_HANDLE;
}

// Built in order of need: the cache is made from the finished pass set, and the device core takes
// a reference to the cache. The handles come from the given environment, which must outlive this
// object.
core_environment::core_environment(vulkan_environment& vulkan, VkFormat colour_format,
                                   bool secondary)
    : m_vulkan(&vulkan) {
    const VkDevice device = vulkan.device();
    // One pass for each combination of attachments: colour with depth, colour alone, and depth
    // alone, where VK_FORMAT_UNDEFINED stands for no colour. The secondary flag given to the
    // passes is also the one put into the core's settings below, so both agree on how commands are
    // recorded.
    m_passes.colour_depth = create_render_pass(device, colour_format, true, secondary, secondary);
    m_passes.colour = create_render_pass(device, colour_format, false, secondary, secondary);
    m_passes.depth = create_render_pass(device, VK_FORMAT_UNDEFINED, true, secondary, secondary);
    m_cache = std::make_unique<framebuffer_cache>(device, m_passes);
    device_core_settings settings;
    settings.uses_secondary_command_buffers = secondary;
    m_core = std::make_unique<device_core>(vulkan.handles(), m_owner, *m_cache, settings);
    memory_utility_setup setup;
    setup.device = device;
    setup.physical_device = vulkan.handles().physical_device;
    setup.queue = vulkan.handles().queue;
    setup.queue_family = vulkan.handles().queue_family;
    setup.arena_size = texture_arena::size_for(64, 64);
    m_memory = std::make_unique<native_memory_utility>(setup);
}

// The wait lets submitted work finish before the memory, framebuffers and render passes it may use
// are destroyed. The framebuffers in the cache go before the passes they were made with.
core_environment::~core_environment() {
    vkDeviceWaitIdle(m_vulkan->device());
    m_memory.reset();
    m_cache.reset();
    for (const VkRenderPass pass : {m_passes.colour_depth, m_passes.colour, m_passes.depth}) {
        vkDestroyRenderPass(m_vulkan->device(), pass, nullptr);
    }
}

namespace {

// Makes the image only; the caller adds the view that fits its kind of attachment. Each target has
// one level and one layer.
std::unique_ptr<test_target> make_target(core_environment& environment, std::uint32_t width,
                                         std::uint32_t height, VkFormat format,
                                         VkImageUsageFlags usage) {
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {width, height, 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    // The transfer usages are added to whatever the caller asks for, because reading back copies
    // from the image and needs TRANSFER_SRC.
    info.usage = usage | VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                 VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    auto target = std::make_unique<test_target>();
    target->texture = environment.memory().create_texture(info);
    return target;
}

} // namespace

std::unique_ptr<test_target> make_colour_target(core_environment& environment,
                                                std::uint32_t width, std::uint32_t height,
                                                VkFormat format) {
    auto target = make_target(environment, width, height, format,
                              VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    target->view = create_render_target_view(environment.core().native_device(), target->texture);
    return target;
}

std::unique_ptr<test_target> make_depth_target(core_environment& environment,
                                               std::uint32_t width, std::uint32_t height) {
    // D16 has depth without stencil and takes two bytes per texel.
    auto target = make_target(environment, width, height, VK_FORMAT_D16_UNORM,
                              VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
    target->view = create_depth_stencil_view(environment.core().native_device(), target->texture);
    return target;
}

// Undone from the outside in: cached framebuffers refer to the view, and the view refers to the
// image. The target must have its view, as both are dereferenced here.
void destroy_target(core_environment& environment, test_target& target) {
    environment.framebuffers().evict(target.view.get());
    destroy_image_view(environment.core().native_device(), *target.view);
    environment.memory().destroy_texture(target.texture);
}

// Copies the level into a temporary host-visible buffer, waits, and returns the bytes tightly
// packed. The level must exist in the image, and the image needs transfer-source usage.
std::vector<std::uint8_t> read_image_level(const image_reader& reader, vulkan_texture& texture,
                                           std::uint32_t level) {
    const VkDevice device = reader.device;
    const texel_block block = texel_block_of(texture.description.format);
    // Each level halves the size, rounding down, but never below one texel: a width of 200 gives
    // 25 at level 3 and 1 at level 8, where the shift alone gives 0.
    const std::uint32_t width = std::max(texture.description.extent.width >> level, 1u);
    const std::uint32_t height = std::max(texture.description.extent.height >> level, 1u);
    // Partial blocks count as whole ones. With 4 by 4 blocks of 8 bytes, a 10 by 10 level needs 3
    // by 3 blocks, 72 bytes. The first factor is widened so that the product is computed in 64
    // bits.
    const VkDeviceSize size = VkDeviceSize{(width + block.edge - 1) / block.edge} *
                              ((height + block.edge - 1) / block.edge) * block.bytes;

    VkBufferCreateInfo buffer_info{};
    buffer_info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    buffer_info.size = size;
    buffer_info.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    VkBuffer buffer = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateBuffer(device, &buffer_info, nullptr, &buffer));
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(device, buffer, &requirements);
    VkPhysicalDeviceMemoryProperties properties{};
    vkGetPhysicalDeviceMemoryProperties(reader.physical_device, &properties);
    VkMemoryAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocate.allocationSize = requirements.size;
    // Coherent memory makes the copied bytes visible to the mapping below without an explicit
    // invalidate.
    allocate.memoryTypeIndex = find_memory_type_index(
        properties, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
        requirements.memoryTypeBits);
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkAllocateMemory(device, &allocate, nullptr, &memory));
    VYRE_VK_CHECK(vkBindBufferMemory(device, buffer, memory, 0));

    const VkCommandPool pool = create_command_pool(device, reader.queue_family);
    const VkCommandBuffer commands =
        create_command_buffer(device, pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY);
    begin_command_buffer(commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
    // Taken before the first transition, so that the image can be put back after the copy.
    const VkImageLayout old_layout = texture.layout;
    transition_image(commands, texture, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    // Row length and image height stay zero, which tells Vulkan that rows are tightly packed; the
    // size computed above counts on that.
    VkBufferImageCopy region{};
    region.imageSubresource = {image_aspect(texture.description.format), level, 0, 1};
    region.imageExtent = {width, height, 1};
    vkCmdCopyImageToBuffer(commands, texture.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1,
                           &region);
    // Back to where the image was, so that it can be presented or drawn into again.
    if (old_layout != VK_IMAGE_LAYOUT_UNDEFINED) transition_image(commands, texture, old_layout);
    end_command_buffer(commands);
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commands;
    VYRE_VK_CHECK(vkQueueSubmit(reader.queue, 1, &submit, VK_NULL_HANDLE));
    // The submit has no fence, so the whole queue is drained instead. Only then may the buffer be
    // read and the pool and buffer destroyed.
    wait_for_queue(reader.queue);

    std::vector<std::uint8_t> bytes(size);
    void* mapped = nullptr;
    VYRE_VK_CHECK(vkMapMemory(device, memory, 0, size, 0, &mapped));
    std::memcpy(bytes.data(), mapped, size);
    vkUnmapMemory(device, memory);
    // Destroying the pool frees the command buffer allocated from it.
    vkDestroyCommandPool(device, pool, nullptr);
    vkDestroyBuffer(device, buffer, nullptr);
    vkFreeMemory(device, memory, nullptr);
    return bytes;
}

std::vector<std::uint8_t> read_pixels(const vulkan_environment& vulkan, vulkan_texture& texture) {
    const image_reader reader{vulkan.device(), vulkan.handles().physical_device,
                              vulkan.handles().queue, vulkan.handles().queue_family};
    return read_image_level(reader, texture, 0);
}

// Runs after the members of the derived fixture are gone, while the log is still alive, so errors
// raised by their destruction count as well. Each error becomes a failure of its own.
validated_test::~validated_test() {
    const std::vector<std::string> errors = log.errors();
    for (const std::string& error : errors) ADD_FAILURE() << error;
}

} // namespace vyre::graphics::vulkan::testing
