/*
 * Wraps the Vulkan calls that set up and drive a renderer, from instance, device and swap chain to
 * render passes, pipelines, descriptors and image descriptions. Each creator fills a zeroed info
 * structure, makes the call, sends a failure to an error macro and returns a handle that the
 * caller owns. No state is kept here, so the order lies with the caller: instance, then surface
 * and physical device, queue family, device, and then the objects made from it. The choosing
 * functions for surface format, present mode and image count work on plain values and need no
 * device. The functions at the end translate engine and DXGI values into Vulkan ones.
 */
#include "engine/graphics/vulkan/native_utility.h"

#include <algorithm>
#include <array>

#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/vulkan/debug_report.h"
#include "engine/graphics/vulkan/vulkan_error.h"

// A failed call with the wrapper's own text in front of the result text.
#define VYRE_VK_CHECK_TEXT(call, text)                                                        \
    do {                                                                                      \
        const VkResult vyre_vk_result = (call);                                               \
        if (vyre_vk_result != VK_SUCCESS) {                                                   \
            vulkan_error error;                                                               \
            error.add_text_context(call_failed_text(vyre_vk_result));                         \
            error.add_text_context(text);                                                     \
            error.add_location_context(__FILE_NAME__, __LINE__, __PRETTY_FUNCTION__, #call);  \
            throw error;                                                                      \
        }                                                                                     \
    } while (false)

namespace vyre::graphics::vulkan {

namespace {

// Asks twice, first for the number of layers and then for the layers themselves; the other list
// queries here work the same way.
bool layer_offered(const char* name) {
    std::uint32_t count = 0;
    VYRE_VK_CHECK(vkEnumerateInstanceLayerProperties(&count, nullptr));
    std::vector<VkLayerProperties> layers(count);
    VYRE_VK_CHECK(vkEnumerateInstanceLayerProperties(&count, layers.data()));
    // The second call writes back how many entries it filled, so this cuts off a zeroed tail if
    // the list became shorter between the calls.
    layers.resize(count);
    return std::any_of(layers.begin(), layers.end(), [name](const VkLayerProperties& layer) {
        return std::string(layer.layerName) == name;
    });
}

std::vector<VkExtensionProperties> device_extensions(VkPhysicalDevice device) {
    std::uint32_t count = 0;
    VYRE_VK_CHECK(vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr));
    std::vector<VkExtensionProperties> extensions(count);
    VYRE_VK_CHECK(vkEnumerateDeviceExtensionProperties(device, nullptr, &count, extensions.data()));
    extensions.resize(count);
    return extensions;
}

// Vulkan calls this from inside the API call that caused the message, possibly on whichever thread
// made that call.
VkBool32 VKAPI_PTR debug_report(VkDebugReportFlagsEXT flags, VkDebugReportObjectTypeEXT,
                                std::uint64_t, std::size_t, std::int32_t code,
                                const char* layer, const char* message, void*) {
    logging::log(debug_report_category(flags), debug_report_text(flags, layer, code, message));
    // VK_FALSE lets the triggering Vulkan call go on; VK_TRUE would ask the layer to abort it.
    return VK_FALSE;
}

} // namespace

// Both surface extensions are requested without a prior query, so on a system without XCB support
// the creation itself fails. With validation on, layer_name must stay valid until vkCreateInstance
// returns, because only its pointer is stored.
VkInstance create_instance(bool validation, const char* layer_name) {
    VkApplicationInfo application{};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.pApplicationName = "Qorvex Tessarin Test";
    application.pEngineName = "Pimberlo";
    application.apiVersion = VK_MAKE_VERSION(1, 0, 2);

    std::vector<const char*> extensions{VK_KHR_SURFACE_EXTENSION_NAME,
                                        VK_KHR_XCB_SURFACE_EXTENSION_NAME};
    std::vector<const char*> layers;
    if (validation) {
        extensions.push_back(VK_EXT_DEBUG_REPORT_EXTENSION_NAME);
        layers.push_back(layer_name);
        // A missing layer is logged but stays in the list, so vkCreateInstance then fails with a
        // layer-not-present result and the log line tells which layer it was.
        if (!layer_offered(layer_name)) {
            logging::log(&logging::error,
                         format_message("Vulkan layer not present: %1%", layer_name));
        }
    }
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &application;
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    info.enabledLayerCount = static_cast<std::uint32_t>(layers.size());
    info.ppEnabledLayerNames = layers.data();
    VkInstance instance = VK_NULL_HANDLE;
    VYRE_VK_CHECK_TEXT(vkCreateInstance(&info, nullptr, &instance),
                       "Couldn't create Vulkan instance.");
    return instance;
}

// The instance must come from create_instance with validation on, since that is what enables the
// debug report extension. Its functions are not exported by the loader and have to be looked up by
// name for each instance.
debug_callback create_and_initialize_debug_callback(VkInstance instance) {
    auto dbgCreateMsgCallback = reinterpret_cast<PFN_vkCreateDebugReportCallbackEXT>(
        vkGetInstanceProcAddr(instance, "vkCreateDebugReportCallbackEXT"));
    if (dbgCreateMsgCallback == nullptr) {
        VYRE_VK_FAIL("Unable to find vkCreateDebugReportCallbackEXT function!");
    }
    debug_callback result;
    // Looked up before the callback is created, so that a missing destroy function throws while
    // there is nothing to release yet.
    result.destroy = reinterpret_cast<PFN_vkDestroyDebugReportCallbackEXT>(
        vkGetInstanceProcAddr(instance, "vkDestroyDebugReportCallbackEXT"));
    if (result.destroy == nullptr) {
        VYRE_VK_FAIL("Unable to find vkDestroyDebugReportCallbackEXT function!");
    }
    VkDebugReportCallbackCreateInfoEXT info{};
    info.sType = VK_STRUCTURE_TYPE_DEBUG_REPORT_CALLBACK_CREATE_INFO_EXT;
    // The information bit is left out, so purely informational messages do not reach debug_report.
    info.flags = VK_DEBUG_REPORT_WARNING_BIT_EXT | VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT |
                 VK_DEBUG_REPORT_ERROR_BIT_EXT | VK_DEBUG_REPORT_DEBUG_BIT_EXT;
    info.pfnCallback = debug_report;
    VkDebugReportCallbackEXT debug_callback = VK_NULL_HANDLE;
    VYRE_VK_CHECK(dbgCreateMsgCallback(instance, &info, nullptr, &debug_callback));
    result.callback = debug_callback;
    return result;
}

// Does nothing if the handle or the function pointer is null, so a record that was never filled
// with both can be passed. It has to run before the instance is destroyed, as the callback is a
// child of the instance.
void destroy_debug_callback(VkInstance instance, const debug_callback& callback) {
    if (callback.callback != VK_NULL_HANDLE && callback.destroy != nullptr) {
        callback.destroy(instance, callback.callback, nullptr);
    }
}

// A returned list has at least one device, because an empty one throws. The order is the one
// Vulkan reports, with no ranking by speed or type.
std::vector<VkPhysicalDevice> enumerate_physical_devices(VkInstance instance) {
    std::uint32_t count = 0;
    VYRE_VK_CHECK(vkEnumeratePhysicalDevices(instance, &count, nullptr));
    std::vector<VkPhysicalDevice> devices(count);
    VYRE_VK_CHECK(vkEnumeratePhysicalDevices(instance, &count, devices.data()));
    devices.resize(count);
    if (devices.empty()) VYRE_VK_FAIL("Couldn't enumerate physical Vulkan devices.");
    return devices;
}

// Keeps the order of names and silently drops what the device lacks: asking for A, B and C on a
// device with C and A gives A, C. The result holds the caller's own pointers, so those strings
// must outlive it.
std::vector<const char*> filter_supported_device_extensions(VkPhysicalDevice device,
                                                            std::uint32_t count,
                                                            const char* const* names) {
    const std::vector<VkExtensionProperties> offered = device_extensions(device);
    std::vector<const char*> kept;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Made a std::string so that the comparison below is by characters; two char pointers
        // would compare by address.
        const std::string name = names[i];
        if (std::any_of(offered.begin(), offered.end(), [&name](const VkExtensionProperties& e) {
                return name == e.extensionName;
            })) {
            kept.push_back(names[i]);
        }
    }
    return kept;
}

// Returns the lowest index whose family can both draw and present to this surface. If family 0
// only transfers and families 1 and 2 do both, the answer is 1. A device that splits drawing and
// presenting over two families is refused, and one queue can therefore serve for both.
std::uint32_t find_queue_family_index(VkPhysicalDevice device, VkSurfaceKHR surface) {
    std::uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    if (count == 0) VYRE_VK_FAIL("Couldn't enumerate physical Vulkan device queue families.");
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    for (std::uint32_t index = 0; index < count; ++index) {
        VkBool32 present = VK_FALSE;
        // Presentation support depends on the surface as well as on the family, so it is not among
        // the queue flags and needs a query of its own.
        VYRE_VK_CHECK(vkGetPhysicalDeviceSurfaceSupportKHR(device, index, surface, &present));
        if ((families[index].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0 &&
            families[index].queueCount > 0 && present == VK_TRUE) {
            return index;
        }
    }
    VYRE_VK_FAIL("Couldn't find a suitable queue family on the physical Vulkan device.");
}

// Makes a device with a single queue from the given family, which should be the one
// find_queue_family_index returned. The swap chain extension is required, while the mirror-clamp
// extension is optional and its presence is reported in the result.
created_device create_device(VkPhysicalDevice device, std::uint32_t family, bool validation) {
    // Vulkan reads the priority through a pointer, so the variable has to live until
    // vkCreateDevice returns.
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queue{};
    queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue.queueFamilyIndex = family;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;

    const std::array<const char*, 2> wanted{VK_KHR_SWAPCHAIN_EXTENSION_NAME,
                                            VK_KHR_SAMPLER_MIRROR_CLAMP_TO_EDGE_EXTENSION_NAME};
    // Requesting an extension the device lacks would make vkCreateDevice fail, so the wanted list
    // is cut down to the offered ones first.
    const std::vector<const char*> extensions =
        filter_supported_device_extensions(device, wanted.size(), wanted.data());
    const auto enabled = [&extensions](const char* name) {
        return std::any_of(extensions.begin(), extensions.end(),
                           [name](const char* e) { return std::string(e) == name; });
    };
    // Without it nothing can be presented; better said here than at the swap chain.
    if (!enabled(VK_KHR_SWAPCHAIN_EXTENSION_NAME)) {
        VYRE_VK_FAIL("The Vulkan device does not offer VK_KHR_swapchain.");
    }
    VkPhysicalDeviceFeatures offered{};
    vkGetPhysicalDeviceFeatures(device, &offered);
    VkPhysicalDeviceFeatures features{};
    // Enabling a feature that is not offered fails device creation, so the offered value is
    // copied. All other features stay off, even where the device has them; code that needs one
    // must have it copied here too. This one covers the BC1 and BC3 formats that native_format can
    // return.
    features.textureCompressionBC = offered.textureCompressionBC;

    // Vulkan wants an array of names; the address of this local pointer serves as an array of one.
    const char* layer = validation_layer_name;
    VkDeviceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue;
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    info.enabledLayerCount = validation ? 1 : 0;
    info.ppEnabledLayerNames = validation ? &layer : nullptr;
    info.pEnabledFeatures = &features;
    created_device result;
    VYRE_VK_CHECK_TEXT(vkCreateDevice(device, &info, nullptr, &result.device),
                       "Couldn't create Vulkan device.");
    // Recorded because sampler_address_mode needs the answer to decide whether mirror_once can be
    // used.
    result.mirror_clamp_to_edge = enabled(VK_KHR_SAMPLER_MIRROR_CLAMP_TO_EDGE_EXTENSION_NAME);
    return result;
}

// Starts empty, as no initial data is given, so pipelines made in an earlier run of the program do
// not speed up this one.
VkPipelineCache create_pipeline_cache(VkDevice device) {
    VkPipelineCacheCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    VkPipelineCache cache = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreatePipelineCache(device, &info, nullptr, &cache));
    return cache;
}

VkCommandPool create_command_pool(VkDevice device, std::uint32_t family) {
    VkCommandPoolCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    // Lets each command buffer be reset by itself, which also happens when a recorded one is begun
    // again. Without the flag only the whole pool could be reset.
    info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    info.queueFamilyIndex = family;
    VkCommandPool pool = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateCommandPool(device, &info, nullptr, &pool));
    return pool;
}

// Allocates one buffer at a time. The buffer belongs to the pool and is freed with it, so it must
// not be used after the pool is destroyed.
VkCommandBuffer create_command_buffer(VkDevice device, VkCommandPool pool,
                                      VkCommandBufferLevel level) {
    VkCommandBufferAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    info.commandPool = pool;
    info.level = level;
    info.commandBufferCount = 1;
    VkCommandBuffer buffer = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkAllocateCommandBuffers(device, &info, &buffer));
    return buffer;
}

// Beginning a buffer that was recorded before discards its old commands, which create_command_pool
// allows by its reset flag. The buffer must not be pending on a queue at that time. The
// inheritance pointer matters for secondary buffers, which require it; for primary ones Vulkan
// ignores it.
void begin_command_buffer(VkCommandBuffer buffer, VkCommandBufferUsageFlags flags,
                          const VkCommandBufferInheritanceInfo* inheritance) {
    VkCommandBufferBeginInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    info.flags = flags;
    info.pInheritanceInfo = inheritance;
    VYRE_VK_CHECK(vkBeginCommandBuffer(buffer, &info));
}

void end_command_buffer(VkCommandBuffer buffer) { VYRE_VK_CHECK(vkEndCommandBuffer(buffer)); }

VkFence create_fence(VkDevice device) {
    VkFenceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    // Created signalled, so that a wait before the first submission returns at once instead of
    // blocking on work that was never sent. The fence must therefore be reset before it is first
    // submitted.
    info.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    VkFence fence = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateFence(device, &info, nullptr, &fence));
    return fence;
}

// Starts unsignalled, unlike the fence above, so some queue operation or image acquire has to
// signal it before another one waits on it.
VkSemaphore create_semaphore(VkDevice device) {
    VkSemaphoreCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    VkSemaphore semaphore = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateSemaphore(device, &info, nullptr, &semaphore));
    return semaphore;
}

// The timeout is in nanoseconds. The fence stays signalled afterwards, and resetting it before the
// next submission is left to the caller.
void wait_for_fence(VkDevice device, VkFence fence, std::uint64_t timeout) {
    // A finished fence takes this short way out. Any other status, including a lost device, goes
    // on to the wait, whose result is then checked.
    if (vkGetFenceStatus(device, fence) == VK_SUCCESS) return;
    VYRE_VK_CHECK(vkWaitForFences(device, 1, &fence, VK_TRUE, timeout));
}

void wait_for_device(VkDevice device) {
    // Lets teardown code call this even if no device was ever created; Vulkan itself does not
    // accept a null device here.
    if (device == VK_NULL_HANDLE) return;
    VYRE_VK_CHECK(vkDeviceWaitIdle(device));
}

void wait_for_queue(VkQueue queue) { VYRE_VK_CHECK(vkQueueWaitIdle(queue)); }

// Needs an instance with the XCB surface extension, which create_instance enables. The surface
// refers to the window and its connection without owning them, so both must outlive it.
VkSurfaceKHR create_window_surface(VkInstance instance, const win32::xcb_window_handle& window) {
    VkXcbSurfaceCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR;
    info.connection = window.connection;
    info.window = window.window;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateXcbSurfaceKHR(instance, &info, nullptr, &surface));
    return surface;
}

// The answer is a snapshot: the current extent follows the window, so query again before making a
// new swap chain after a resize.
VkSurfaceCapabilitiesKHR get_surface_capabilities(VkPhysicalDevice device,
                                                  VkSurfaceKHR surface) {
    VkSurfaceCapabilitiesKHR capabilities{};
    VYRE_VK_CHECK(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device, surface, &capabilities));
    return capabilities;
}

// The images belong to the swap chain and vanish with it, so the caller must not destroy them.
// There can be more than the minimum asked for in create_swapchain, so size per-image data by this
// list.
std::vector<VkImage> get_swapchain_images(VkDevice device, VkSwapchainKHR swapchain) {
    std::uint32_t count = 0;
    VYRE_VK_CHECK(vkGetSwapchainImagesKHR(device, swapchain, &count, nullptr));
    std::vector<VkImage> images(count);
    VYRE_VK_CHECK(vkGetSwapchainImagesKHR(device, swapchain, &count, images.data()));
    images.resize(count);
    return images;
}

VkSurfaceFormatKHR get_surface_format(VkPhysicalDevice device, VkSurfaceKHR surface) {
    std::uint32_t count = 0;
    VYRE_VK_CHECK(vkGetPhysicalDeviceSurfaceFormatsKHR(device, surface, &count, nullptr));
    std::vector<VkSurfaceFormatKHR> formats(count);
    VYRE_VK_CHECK(vkGetPhysicalDeviceSurfaceFormatsKHR(device, surface, &count, formats.data()));
    formats.resize(count);
    return choose_surface_format(formats);
}

// The wanted formats form the outer loop, so preference beats the order of the offer. For an offer
// of B8G8R8A8_SRGB, B8G8R8A8_UNORM, R8G8B8A8_UNORM the result is the last one. The colour space is
// taken from the matching entry, since Vulkan supports only the pairs it lists.
VkSurfaceFormatKHR choose_surface_format(std::span<const VkSurfaceFormatKHR> offered) {
    if (offered.empty()) VYRE_VK_FAIL("No surface format found!");
    for (const VkFormat wanted : {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM}) {
        for (const VkSurfaceFormatKHR& format : offered) {
            if (format.format == wanted) return format;
        }
    }
    // A single undefined entry is how a surface says that it has no preference, so the format is
    // ours to pick. Returning the entry itself would give a format no image can have.
    if (offered.size() == 1 && offered[0].format == VK_FORMAT_UNDEFINED) {
        return {VK_FORMAT_R8G8B8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    }
    // Neither wanted format is there, so the first offered pair is used; it can be an sRGB format
    // or one that dxgi_format rejects.
    return offered[0];
}

VkPresentModeKHR get_present_mode(VkPhysicalDevice device, VkSurfaceKHR surface) {
    std::uint32_t count = 0;
    VYRE_VK_CHECK(vkGetPhysicalDeviceSurfacePresentModesKHR(device, surface, &count, nullptr));
    std::vector<VkPresentModeKHR> modes(count);
    VYRE_VK_CHECK(vkGetPhysicalDeviceSurfacePresentModesKHR(device, surface, &count, modes.data()));
    modes.resize(count);
    return choose_present_mode(modes);
}

std::string present_mode_name(VkPresentModeKHR mode) {
    switch (mode) {
    case VK_PRESENT_MODE_IMMEDIATE_KHR: return "IMMEDIATE";
    case VK_PRESENT_MODE_MAILBOX_KHR: return "MAILBOX";
    case VK_PRESENT_MODE_FIFO_KHR: return "FIFO";
    case VK_PRESENT_MODE_FIFO_RELAXED_KHR: return "FIFO_RELAXED";
    // Extensions can add further modes, so an unfamiliar one is printed with its number instead of
    // failing what is only a log text.
    default: return format_message("UNKNOWN (%1%)", static_cast<int>(mode));
    }
}

// Prefers modes that do not hold the renderer to the display's refresh: immediate first, which may
// tear, then mailbox, which replaces the waiting image. An offer of FIFO and MAILBOX gives
// MAILBOX; FIFO and FIFO_RELAXED give FIFO.
VkPresentModeKHR choose_present_mode(std::span<const VkPresentModeKHR> offered) {
    logging::log("available present modes:");
    for (const VkPresentModeKHR mode : offered) {
        logging::log_format("present mode: %s", present_mode_name(mode).c_str());
    }
    // Vulkan requires every surface to support FIFO, so it can be the fallback without being
    // looked up, even for an empty list.
    VkPresentModeKHR chosen = VK_PRESENT_MODE_FIFO_KHR;
    for (const VkPresentModeKHR wanted : {VK_PRESENT_MODE_IMMEDIATE_KHR, VK_PRESENT_MODE_MAILBOX_KHR}) {
        if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) {
            chosen = wanted;
            break;
        }
    }
    logging::log_format("using present mode: %s", present_mode_name(chosen).c_str());
    return chosen;
}

// Asks for two images above the minimum, so that rendering waits less often for the display to
// release one. A maximum of 0 means that the surface sets no limit and must not reach std::min,
// which would return 0. Minimum 2 gives 4 with maximum 0, 3 with maximum 3, and 4 with maximum 8.
std::uint32_t swapchain_image_count(std::uint32_t min_images, std::uint32_t max_images) {
    const std::uint32_t count = min_images + 2;
    return max_images != 0 ? std::min(count, max_images) : count;
}

// The capabilities must be those of request.surface on the device's own physical device. Callers
// should take the size from the returned extent, because it can differ from the requested one.
created_swapchain create_swapchain(VkDevice device, const VkSurfaceCapabilitiesKHR& capabilities,
                                   const swapchain_request& request) {
    created_swapchain result;
    // A width of 0xFFFFFFFF means that the surface takes its size from the swap chain, and only
    // then does the requested size count. With a current extent of 800 by 600, a request for 1024
    // by 768 still gives 800 by 600.
    result.extent = capabilities.currentExtent.width == 0xFFFFFFFF ? request.requested
                                                                  : capabilities.currentExtent;
    VkSwapchainCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = request.surface;
    info.minImageCount =
        swapchain_image_count(capabilities.minImageCount, capabilities.maxImageCount);
    info.imageFormat = request.format.format;
    info.imageColorSpace = request.format.colorSpace;
    info.imageExtent = result.extent;
    info.imageArrayLayers = 1;
    // Transfer source only makes back buffers readable, which tests rely on.
    info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                      (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
    // One family owns the images at a time, which fits the choice in find_queue_family_index of a
    // family that both draws and presents.
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // Identity leaves any rotation to the presentation engine; if it is not offered, the current
    // transform is the one that needs no further conversion.
    info.preTransform =
        (capabilities.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR) != 0
            ? VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR
            : capabilities.currentTransform;
    info.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    info.presentMode = request.present_mode;
    info.clipped = VK_TRUE;
    // Handing over the old swap chain lets the driver reuse its resources. It is retired by this
    // call but not destroyed, so the caller still has to do that. Null is right for the first one.
    info.oldSwapchain = request.old_swapchain;
    VYRE_VK_CHECK(vkCreateSwapchainKHR(device, &info, nullptr, &result.swapchain));
    return result;
}

// Builds a pass with one subpass and up to two attachments. An undefined colour format means no
// colour attachment, as for a depth-only pass. Colour comes first when present, so depth has index
// 1 beside colour and index 0 alone, and the views given to create_framebuffer must follow the
// same order.
VkRenderPass create_render_pass(VkDevice device, VkFormat colour_format, bool depth,
                                bool clear_colour, bool clear_depth) {
    std::vector<VkAttachmentDescription> attachments;
    VkAttachmentReference colour_reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkAttachmentReference depth_reference{0, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    const auto attachment = [](VkFormat format, bool clear, VkImageLayout layout) {
        VkAttachmentDescription a{};
        a.format = format;
        a.samples = VK_SAMPLE_COUNT_1_BIT;
        // Without a clear the old contents are loaded, so a pass can continue what an earlier one
        // drew.
        a.loadOp = clear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
        a.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        // The stencil part is ignored because the only depth format used here, D16, has none.
        a.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        a.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
        // Initial and final layout are the same, so the pass itself changes no layout. The image
        // has to be in the attachment layout before the pass begins and must be moved afterwards,
        // for instance before presenting. An undefined initial layout would let the driver discard
        // the contents that a load needs.
        a.initialLayout = layout;
        a.finalLayout = layout;
        return a;
    };
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    if (colour_format != VK_FORMAT_UNDEFINED) {
        // The size before the push is the index that the new attachment gets.
        colour_reference.attachment = static_cast<std::uint32_t>(attachments.size());
        attachments.push_back(
            attachment(colour_format, clear_colour, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL));
        subpass.colorAttachmentCount = 1;
        subpass.pColorAttachments = &colour_reference;
    }
    if (depth) {
        depth_reference.attachment = static_cast<std::uint32_t>(attachments.size());
        // The depth format is fixed, so a depth image for this pass has to be D16, which
        // native_format returns for its depth cases.
        attachments.push_back(attachment(VK_FORMAT_D16_UNORM, clear_depth,
                                         VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL));
        subpass.pDepthStencilAttachment = &depth_reference;
    }
    VkRenderPassCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    info.attachmentCount = static_cast<std::uint32_t>(attachments.size());
    info.pAttachments = attachments.data();
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateRenderPass(device, &info, nullptr, &render_pass));
    return render_pass;
}

// The views must match the render pass in number, order and format, and each has to be at least
// width by height. The framebuffer does not keep them alive, so they must outlive its use.
VkFramebuffer create_framebuffer(VkDevice device, VkRenderPass render_pass,
                                 std::span<const VkImageView> attachments, std::uint32_t width,
                                 std::uint32_t height) {
    VkFramebufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    info.renderPass = render_pass;
    info.attachmentCount = static_cast<std::uint32_t>(attachments.size());
    info.pAttachments = attachments.data();
    info.width = width;
    info.height = height;
    info.layers = 1;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateFramebuffer(device, &info, nullptr, &framebuffer));
    return framebuffer;
}

// The position in the span becomes the set number in the shaders. An empty span is valid for
// shaders without resources. No push constant ranges are declared, so shaders used with this
// layout cannot have them.
VkPipelineLayout create_pipeline_layout(VkDevice device,
                                        std::span<const VkDescriptorSetLayout> set_layouts) {
    VkPipelineLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    info.setLayoutCount = static_cast<std::uint32_t>(set_layouts.size());
    info.pSetLayouts = set_layouts.data();
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreatePipelineLayout(device, &info, nullptr, &layout));
    return layout;
}

namespace {

// Owns the arrays that the pipeline's vertex input state only points to, so it has to live until
// the pipeline is created.
struct vertex_input {
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
};

// A layout without elements (a full-screen pass) declares no binding at all.
vertex_input vertex_input_of(const input_layout_desc* layout) {
    vertex_input input;
    if (layout == nullptr || layout->elements.empty()) return input;
    // All vertex data comes from one interleaved buffer at binding 0, and only the first stride is
    // used. It is read after the test for elements, so an empty layout never needs one.
    input.bindings.push_back({0, layout->strides[0], VK_VERTEX_INPUT_RATE_VERTEX});
    for (std::size_t i = 0; i < layout->elements.size(); ++i) {
        const input_element_desc& element = layout->elements[i];
        // The location is the element's position in the layout, not anything named in it: the
        // third element feeds location 2. Reordering elements therefore means changing the
        // shader's locations as well. An element format that native_format does not know throws
        // here.
        input.attributes.push_back({static_cast<std::uint32_t>(i), 0,
                                    native_format(element.format),
                                    element.aligned_byte_offset});
    }
    return input;
}

// The vertex stage is always present. The fragment stage is left out when its module is null, as
// in a depth-only pipeline.
std::vector<VkPipelineShaderStageCreateInfo> shader_stages(const pipeline_description& d) {
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    const auto add = [&stages](VkShaderStageFlagBits stage, VkShaderModule module) {
        VkPipelineShaderStageCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
        info.stage = stage;
        info.module = module;
        // Every module is entered at main, the entry point of GLSL; which code main holds was
        // already settled by the macro at compile time.
        info.pName = "main";
        stages.push_back(info);
    };
    add(VK_SHADER_STAGE_VERTEX_BIT, d.vertex_shader);
    if (d.fragment_shader != VK_NULL_HANDLE) add(VK_SHADER_STAGE_FRAGMENT_BIT, d.fragment_shader);
    return stages;
}

// Ordinary alpha blending: with source alpha 0.25 the colour is a quarter source and three
// quarters destination. Alpha uses the same factors, so source alpha 0.5 over destination alpha 1
// gives 0.25 + 0.5 = 0.75. With blending off, Vulkan ignores the factors and writes the source as
// it is.
VkPipelineColorBlendAttachmentState colour_blend(bool blend) {
    VkPipelineColorBlendAttachmentState state{};
    state.blendEnable = blend ? VK_TRUE : VK_FALSE;
    state.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
    state.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    state.colorBlendOp = VK_BLEND_OP_ADD;
    state.srcAlphaBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
    state.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    state.alphaBlendOp = VK_BLEND_OP_ADD;
    // The four lowest bits are red, green, blue and alpha (1 + 2 + 4 + 8). The mask applies with
    // blending off too, so leaving it zero would write no colour at all.
    state.colorWriteMask = 15;
    return state;
}

} // namespace

// Collects the fixed state and the parts that vary by description into one create call. The info
// structure points to the locals of this function, so none of them may move into a narrower scope
// than the call. The render pass in the description must agree with its colour_target and
// depth_target flags.
VkPipeline create_pipeline(VkDevice device, VkPipelineCache cache,
                           const pipeline_description& description) {
    const vertex_input input = vertex_input_of(description.input_layout);
    VkPipelineVertexInputStateCreateInfo vertex_input_state{};
    vertex_input_state.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertex_input_state.vertexBindingDescriptionCount =
        static_cast<std::uint32_t>(input.bindings.size());
    vertex_input_state.pVertexBindingDescriptions = input.bindings.data();
    vertex_input_state.vertexAttributeDescriptionCount =
        static_cast<std::uint32_t>(input.attributes.size());
    vertex_input_state.pVertexAttributeDescriptions = input.attributes.data();

    VkPipelineInputAssemblyStateCreateInfo assembly{};
    assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;

    VkPipelineViewportStateCreateInfo viewport{};
    viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    // Only the counts are given, because the rectangles are dynamic state. Each command buffer
    // must set viewport and scissor before it draws with this pipeline; in return a resize needs
    // no new pipeline.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;

    const std::array<VkDynamicState, 2> dynamic_states{VK_DYNAMIC_STATE_VIEWPORT,
                                                       VK_DYNAMIC_STATE_SCISSOR};
    VkPipelineDynamicStateCreateInfo dynamic{};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    dynamic.dynamicStateCount = dynamic_states.size();
    dynamic.pDynamicStates = dynamic_states.data();

    VkPipelineRasterizationStateCreateInfo rasterization{};
    rasterization.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    rasterization.polygonMode = VK_POLYGON_MODE_FILL;
    rasterization.cullMode = VK_CULL_MODE_BACK_BIT;
    // Triangles that appear clockwise in the framebuffer are front faces and the others are
    // culled. A projection that flips one axis reverses the winding and would make the visible
    // faces disappear.
    rasterization.frontFace = VK_FRONT_FACE_CLOCKWISE;
    rasterization.lineWidth = 1.0f;

    VkPipelineMultisampleStateCreateInfo multisample{};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    // One bit per sample, and with a single sample only bit 0 counts.
    const VkSampleMask sample_mask = 1;
    multisample.pSampleMask = &sample_mask;

    VkPipelineDepthStencilStateCreateInfo depth{};
    depth.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    // Without a depth attachment both test and write are off, so every fragment passes.
    depth.depthTestEnable = description.depth_target ? VK_TRUE : VK_FALSE;
    depth.depthWriteEnable = description.depth_target ? VK_TRUE : VK_FALSE;
    // Equal depth passes too, so geometry drawn again at the same depth is not rejected. Smaller
    // values are nearer, which calls for a depth buffer cleared to its far value.
    depth.depthCompareOp = VK_COMPARE_OP_LESS_OR_EQUAL;

    const VkPipelineColorBlendAttachmentState attachment = colour_blend(description.blend);
    VkPipelineColorBlendStateCreateInfo blend{};
    blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    // This count has to equal the number of colour attachments in the subpass, so colour_target
    // must be false exactly when create_render_pass got an undefined colour format.
    blend.attachmentCount = description.colour_target ? 1 : 0;
    blend.pAttachments = description.colour_target ? &attachment : nullptr;

    const std::vector<VkPipelineShaderStageCreateInfo> stages = shader_stages(description);
    VkGraphicsPipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.stageCount = static_cast<std::uint32_t>(stages.size());
    info.pStages = stages.data();
    info.pVertexInputState = &vertex_input_state;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &rasterization;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depth;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    info.layout = description.layout;
    // The subpass index stays at its zero value, which is the only subpass create_render_pass
    // makes.
    info.renderPass = description.render_pass;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateGraphicsPipelines(device, cache, 1, &info, nullptr, &pipeline));
    return pipeline;
}

// Two limits apply together: the number of sets, and the number of descriptors of each type summed
// over all sets. With 10 sets that use 2 samplers each, the sampler entry needs 20. The flag for
// freeing single sets is not given, so sets are returned only by resetting or destroying the pool.
VkDescriptorPool create_descriptor_pool(VkDevice device, std::uint32_t max_sets,
                                        std::span<const VkDescriptorPoolSize> sizes) {
    VkDescriptorPoolCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    info.maxSets = max_sets;
    info.poolSizeCount = static_cast<std::uint32_t>(sizes.size());
    info.pPoolSizes = sizes.data();
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateDescriptorPool(device, &info, nullptr, &pool));
    return pool;
}

// The new set has undefined contents and must be written before a shader reads it. It goes away
// with its pool and needs no release of its own.
VkDescriptorSet allocate_descriptor_set(VkDevice device, VkDescriptorPool pool,
                                        VkDescriptorSetLayout layout) {
    VkDescriptorSetAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    info.descriptorPool = pool;
    info.descriptorSetCount = 1;
    info.pSetLayouts = &layout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkAllocateDescriptorSets(device, &info, &set));
    return set;
}

VkSamplerAddressMode native_texture_address_mode(texture_address_mode mode) {
    switch (mode) {
    case texture_address_mode::wrap: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    case texture_address_mode::mirror: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
    case texture_address_mode::clamp: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    case texture_address_mode::border: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
    case texture_address_mode::mirror_once: return VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE;
    }
    // The switch has no default, so a value cast from outside the enumeration ends up here.
    VYRE_VK_FAIL("Unknown texture address mode");
}

// Refuses an unsupported mode instead of quietly using another one, which would change the
// picture. Only mirror_once is affected: with false it throws, while wrap still gives REPEAT. Pass
// the flag that create_device reported for the device.
VkSamplerAddressMode sampler_address_mode(texture_address_mode mode, bool mirror_clamp_to_edge) {
    const VkSamplerAddressMode native = native_texture_address_mode(mode);
    if (native == VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE && !mirror_clamp_to_edge) {
        VYRE_VK_FAIL("Mirror-clamp-to-edge address mode not supported");
    }
    return native;
}

// Accepts 1 to 8 and tests before subtracting, since 0 would wrap around to a huge unsigned
// number. For example 2 becomes 1, VK_COMPARE_OP_LESS, and 8 becomes 7, VK_COMPARE_OP_ALWAYS.
VkCompareOp native_comparison_function(comparison_function function) {
    const auto value = static_cast<std::uint32_t>(function);
    if (value < 1 || value > 8) VYRE_VK_FAIL("Unknown comparison function type");
    // Both lists run never, less, equal, less-or-equal, greater, not-equal, greater-or-equal,
    // always; Vulkan counts from 0.
    return static_cast<VkCompareOp>(value - 1);
}

// Takes DXGI format numbers and serves both vertex elements and textures, so a format added for
// one becomes accepted for the other. An unlisted number throws.
VkFormat native_format(std::uint32_t dxgi) {
    switch (dxgi) {
    case 6: return VK_FORMAT_R32G32B32_SFLOAT;
    case 10: return VK_FORMAT_R16G16B16A16_SFLOAT;
    case 16: return VK_FORMAT_R32G32_SFLOAT;
    case 28: return VK_FORMAT_R8G8B8A8_UNORM;
    case 29: return VK_FORMAT_R8G8B8A8_SRGB;
    case 31: return VK_FORMAT_R8G8B8A8_SNORM;
    case 34: return VK_FORMAT_R16G16_SFLOAT;
    // Three numbers share one depth format, so the original number cannot be recovered from the
    // Vulkan format.
    case 53:
    case 55:
    case 56: return VK_FORMAT_D16_UNORM;
    case 61: return VK_FORMAT_R8_UNORM;
    case 71: return VK_FORMAT_BC1_RGBA_UNORM_BLOCK;
    case 72: return VK_FORMAT_BC1_RGBA_SRGB_BLOCK;
    case 77: return VK_FORMAT_BC3_UNORM_BLOCK;
    case 87: return VK_FORMAT_B8G8R8A8_UNORM;
    default: VYRE_VK_FAIL("Texture format not supported!");
    }
}

// Goes back from Vulkan for three formats only, among them the two that choose_surface_format
// prefers. For these the way there and back is exact: 87 gives B8G8R8A8_UNORM, and that gives 87
// again. Other formats throw, even some that native_format can produce.
std::uint32_t dxgi_format(VkFormat format) {
    switch (format) {
    case VK_FORMAT_R8G8B8A8_UNORM: return 28;
    case VK_FORMAT_R8G8B8A8_SRGB: return 29;
    case VK_FORMAT_B8G8R8A8_UNORM: return 87;
    default: VYRE_VK_FAIL("Texture format conversion is incomplete!");
    }
}

// The flags add up, so a render target that is also sampled gets both usages. Other bind bits are
// ignored, and none of the three gives 0, which Vulkan does not accept for an image. Transfer
// usage is not derived here, so code that copies to or from the image has to add it to the result.
VkImageUsageFlags native_image_usage(std::uint32_t bind) {
    VkImageUsageFlags usage = 0;
    if ((bind & bind_flags::shader_resource) != 0) usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
    if ((bind & bind_flags::render_target) != 0) usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    if ((bind & bind_flags::depth_stencil) != 0) {
        usage |= VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
    }
    return usage;
}

// Only describes the image; creating it and binding memory are left to the caller, who can still
// adjust the result.
VkImageCreateInfo image_description(const texture_desc& desc) {
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = native_format(desc.format);
    // A depth, mip count or array size of 0 is raised to 1, as Vulkan rejects zeros. A 256 by 256
    // texture with all three at 0 becomes 256 by 256 by 1 with one level and one layer, so 0 mip
    // levels does not mean a full chain here. Width and height are passed on unchanged.
    info.extent = {desc.width, desc.height, std::max(desc.depth, 1u)};
    info.mipLevels = std::max(desc.mip_levels, 1u);
    info.arrayLayers = std::max(desc.array_size, 1u);
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = native_image_usage(desc.bind_flags);
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // The image starts without defined contents and has to be moved to a usable layout before its
    // first use.
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    return info;
}

} // namespace vyre::graphics::vulkan
