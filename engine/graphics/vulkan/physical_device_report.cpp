/*
 * Turns what Vulkan says about each physical device into plain text lines and sends them to the
 * logger. log_physical_devices walks the devices and passes each to physical_device_report, which
 * queries properties and features once and lets the helpers above it append to one shared vector.
 * The place of a line is therefore fixed by the order of the calls. Nothing is kept between calls,
 * and an instance is enough: no logical device has to exist yet.
 */
#include "engine/graphics/vulkan/physical_device_report.h"

#include <cstdio>
#include <sstream>

#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/vulkan/native_utility.h"

namespace vyre::graphics::vulkan {

namespace {

// Vulkan has a type called OTHER and may gain more; the default covers both, so a literal comes
// back for any value.
const char* device_type_name(VkPhysicalDeviceType type) {
    switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return "INTEGRATED_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return "DISCRETE_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return "VIRTUAL_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return "CPU";
    default: return "OTHER";
    }
}

// The unary plus promotes types narrower than int, so a byte prints as a number and not as a
// character. Floats get the stream's default six significant digits: 52.083332 is written as
// 52.0833.
template <typename T>
std::string value_text(const T& value) {
    std::ostringstream text;
    text << +value;
    return text.str();
}

// Writes one line per memory type in index order. The index matters because Vulkan's
// memoryTypeBits masks refer to it: bit 3 stands for the line with [3].
void add_memory_types(VkPhysicalDevice device, std::vector<std::string>& lines) {
    VkPhysicalDeviceMemoryProperties memory{};
    vkGetPhysicalDeviceMemoryProperties(device, &memory);
    for (std::uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
        const VkMemoryType& type = memory.memoryTypes[i];
        // The flag is read from the heap that the type points at, not from the type's own property
        // flags, which are printed beside it in hex.
        const bool local = (memory.memoryHeaps[type.heapIndex].flags &
                            VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0;
        // The longest line is about 70 characters, as Vulkan has at most 32 memory types and the
        // flags take eight hex digits; snprintf would cut a longer one rather than overrun the
        // array.
        char line[128];
        std::snprintf(line, sizeof line,
                      "Memory type [%d] - Property flags: 0x%08x, Device local heap: %s",
                      static_cast<int>(i), type.propertyFlags, local ? "Yes" : "No");
        lines.emplace_back(line);
    }
}

// In both macros the label and the member come from one token, so a label cannot drift from its
// value. They use the parameters limits and lines by name, so renaming either breaks them, and
// they are undefined at the end to keep such common names out of the code below.
void add_limits(const VkPhysicalDeviceLimits& limits, std::vector<std::string>& lines) {
#define limit(member) lines.push_back(std::string(#member ": ") + value_text(limits.member))
// The count has to equal the member's array length, since nothing checks it. Three group counts of
// 65535 become one line, maxComputeWorkGroupCount: 65535, 65535, 65535. The do-while makes the
// statements act as one and gives text its own scope, so the macro can be used repeatedly.
#define limit_array(member, count)                                                            \
    do {                                                                                      \
        std::string text = #member ": ";                                                      \
        for (int i = 0; i < (count); ++i) {                                                   \
            text += (i > 0 ? ", " : "") + value_text(limits.member[i]);                       \
        }                                                                                     \
        lines.push_back(text);                                                                \
    } while (false)
    limit(maxImageDimension1D);
    limit(maxImageDimension2D);
    limit(maxImageDimension3D);
    limit(maxImageDimensionCube);
    limit(maxImageArrayLayers);
    limit(maxTexelBufferElements);
    limit(maxUniformBufferRange);
    limit(maxStorageBufferRange);
    limit(maxPushConstantsSize);
    limit(maxMemoryAllocationCount);
    limit(maxSamplerAllocationCount);
    // A VkDeviceSize is 64 bits wide and is printed in full, in bytes.
    limit(bufferImageGranularity);
    limit(sparseAddressSpaceSize);
    limit(maxBoundDescriptorSets);
    limit(maxPerStageDescriptorSamplers);
    limit(maxPerStageDescriptorUniformBuffers);
    limit(maxPerStageDescriptorStorageBuffers);
    limit(maxPerStageDescriptorSampledImages);
    limit(maxPerStageDescriptorStorageImages);
    limit(maxPerStageDescriptorInputAttachments);
    limit(maxPerStageResources);
    limit(maxDescriptorSetSamplers);
    limit(maxDescriptorSetUniformBuffers);
    limit(maxDescriptorSetUniformBuffersDynamic);
    limit(maxDescriptorSetStorageBuffers);
    limit(maxDescriptorSetStorageBuffersDynamic);
    limit(maxDescriptorSetSampledImages);
    limit(maxDescriptorSetStorageImages);
    limit(maxDescriptorSetInputAttachments);
    limit(maxVertexInputAttributes);
    limit(maxVertexInputBindings);
    limit(maxVertexInputAttributeOffset);
    limit(maxVertexInputBindingStride);
    limit(maxVertexOutputComponents);
    limit(maxTessellationGenerationLevel);
    limit(maxTessellationPatchSize);
    limit(maxTessellationControlPerVertexInputComponents);
    limit(maxTessellationControlPerVertexOutputComponents);
    limit(maxTessellationControlPerPatchOutputComponents);
    limit(maxTessellationControlTotalOutputComponents);
    limit(maxTessellationEvaluationInputComponents);
    limit(maxTessellationEvaluationOutputComponents);
    limit(maxGeometryShaderInvocations);
    limit(maxGeometryInputComponents);
    limit(maxGeometryOutputComponents);
    limit(maxGeometryOutputVertices);
    limit(maxGeometryTotalOutputComponents);
    limit(maxFragmentInputComponents);
    limit(maxFragmentOutputAttachments);
    limit(maxFragmentDualSrcAttachments);
    limit(maxFragmentCombinedOutputResources);
    limit(maxComputeSharedMemorySize);
    limit_array(maxComputeWorkGroupCount, 3);
    limit(maxComputeWorkGroupInvocations);
    limit_array(maxComputeWorkGroupSize, 3);
    limit(subPixelPrecisionBits);
    limit(subTexelPrecisionBits);
    limit(mipmapPrecisionBits);
    limit(maxDrawIndexedIndexValue);
    limit(maxDrawIndirectCount);
    limit(maxSamplerLodBias);
    limit(maxSamplerAnisotropy);
    limit(maxViewports);
    limit_array(maxViewportDimensions, 2);
    limit_array(viewportBoundsRange, 2);
    limit(viewportSubPixelBits);
    limit(minMemoryMapAlignment);
    limit(minTexelBufferOffsetAlignment);
    // vulkan_device::initialize keeps this same limit for its binding tables, so the line shows
    // the alignment in use for the device it picks.
    limit(minUniformBufferOffsetAlignment);
    limit(minStorageBufferOffsetAlignment);
    // This one is signed: the lower bound is zero or less, so a value such as -8 keeps its sign.
    limit(minTexelOffset);
    limit(maxTexelOffset);
    limit(minTexelGatherOffset);
    limit(maxTexelGatherOffset);
    limit(minInterpolationOffset);
    limit(maxInterpolationOffset);
    limit(subPixelInterpolationOffsetBits);
    limit(maxFramebufferWidth);
    limit(maxFramebufferHeight);
    limit(maxFramebufferLayers);
    // The sample count members are bit masks in which the bit for n samples has the value n. A
    // printed 15 is 1 + 2 + 4 + 8, so 1, 2, 4 and 8 samples are supported.
    limit(framebufferColorSampleCounts);
    limit(framebufferDepthSampleCounts);
    limit(framebufferStencilSampleCounts);
    limit(framebufferNoAttachmentsSampleCounts);
    limit(maxColorAttachments);
    limit(sampledImageColorSampleCounts);
    limit(sampledImageIntegerSampleCounts);
    limit(sampledImageDepthSampleCounts);
    limit(sampledImageStencilSampleCounts);
    limit(storageImageSampleCounts);
    limit(maxSampleMaskWords);
    limit(timestampComputeAndGraphics);
    // Nanoseconds per timestamp tick, as a float.
    limit(timestampPeriod);
    limit(maxClipDistances);
    limit(maxCullDistances);
    limit(maxCombinedClipAndCullDistances);
    limit(discreteQueuePriorities);
    // Element 0 is the smallest size, element 1 the largest.
    limit_array(pointSizeRange, 2);
    limit_array(lineWidthRange, 2);
    limit(pointSizeGranularity);
    limit(lineWidthGranularity);
    limit(strictLines);
    limit(standardSampleLocations);
    limit(optimalBufferCopyOffsetAlignment);
    limit(optimalBufferCopyRowPitchAlignment);
    limit(nonCoherentAtomSize);
#undef limit_array
#undef limit
}

// The members are VkBool32, so each line ends in 0 or 1. A 1 says that the device can do it, not
// that it is switched on: a feature must still be requested when the logical device is created.
void add_features(const VkPhysicalDeviceFeatures& features, std::vector<std::string>& lines) {
#define feature(member)                                                                       \
    lines.push_back(std::string(#member ": ") + std::to_string(static_cast<int>(features.member)))
    feature(robustBufferAccess);
    feature(fullDrawIndexUint32);
    feature(imageCubeArray);
    feature(independentBlend);
    feature(geometryShader);
    feature(tessellationShader);
    feature(sampleRateShading);
    feature(dualSrcBlend);
    feature(logicOp);
    feature(multiDrawIndirect);
    feature(drawIndirectFirstInstance);
    feature(depthClamp);
    feature(depthBiasClamp);
    feature(fillModeNonSolid);
    feature(depthBounds);
    feature(wideLines);
    feature(largePoints);
    feature(alphaToOne);
    feature(multiViewport);
    feature(samplerAnisotropy);
    feature(textureCompressionETC2);
    feature(textureCompressionASTC_LDR);
    feature(textureCompressionBC);
    feature(occlusionQueryPrecise);
    feature(pipelineStatisticsQuery);
    feature(vertexPipelineStoresAndAtomics);
    feature(fragmentStoresAndAtomics);
    feature(shaderTessellationAndGeometryPointSize);
    feature(shaderImageGatherExtended);
    feature(shaderStorageImageExtendedFormats);
    feature(shaderStorageImageMultisample);
    feature(shaderStorageImageReadWithoutFormat);
    feature(shaderStorageImageWriteWithoutFormat);
    feature(shaderUniformBufferArrayDynamicIndexing);
    feature(shaderSampledImageArrayDynamicIndexing);
    feature(shaderStorageBufferArrayDynamicIndexing);
    feature(shaderStorageImageArrayDynamicIndexing);
    feature(shaderClipDistance);
    feature(shaderCullDistance);
    feature(shaderFloat64);
    feature(shaderInt64);
    feature(shaderInt16);
    feature(shaderResourceResidency);
    feature(shaderResourceMinLod);
    feature(sparseBinding);
    feature(sparseResidencyBuffer);
    feature(sparseResidencyImage2D);
    feature(sparseResidencyImage3D);
    feature(sparseResidency2Samples);
    feature(sparseResidency4Samples);
    feature(sparseResidency8Samples);
    feature(sparseResidency16Samples);
    feature(sparseResidencyAliased);
    feature(variableMultisampleRate);
    feature(inheritedQueries);
#undef feature
}

} // namespace

std::vector<std::string> physical_device_report(VkPhysicalDevice device) {
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(device, &properties);
    VkPhysicalDeviceFeatures features{};
    vkGetPhysicalDeviceFeatures(device, &features);
    std::vector<std::string> lines;
    lines.push_back(format_message("Physical device: %1%", properties.deviceName));
    add_memory_types(device, lines);
    // An empty line parts the memory types from the properties and is logged like any other.
    lines.emplace_back();
    // The parts are packed into one 32-bit number, minor from bit 12 and major from bit 22:
    // 4198400 is 4194304 + 4096 and reads 1.1.0.
    lines.push_back(format_message("apiVersion: %1%.%2%.%3%",
                                   VK_VERSION_MAJOR(properties.apiVersion),
                                   VK_VERSION_MINOR(properties.apiVersion),
                                   VK_VERSION_PATCH(properties.apiVersion)));
    // Drivers pack this number in their own ways, so it is given whole and not split like the API
    // version.
    lines.push_back(format_message("driverVersion: %1%", properties.driverVersion));
    lines.push_back(format_message("vendorID: %1%", properties.vendorID));
    lines.push_back(format_message("deviceID: %1%", properties.deviceID));
    lines.push_back(format_message("deviceType: %1%", device_type_name(properties.deviceType)));
    lines.push_back(format_message("deviceName: %1%", properties.deviceName));
    add_limits(properties.limits, lines);
    add_features(features, lines);
    return lines;
}

// Without devices only the separator is written. vulkan_device::initialize calls this before it
// tests for an empty list, so the log has that line even when start-up then fails.
void log_physical_devices(VkInstance instance) {
    logging::log("---");
    for (const VkPhysicalDevice device : enumerate_physical_devices(instance)) {
        for (const std::string& line : physical_device_report(device)) logging::log(line);
    }
}

} // namespace vyre::graphics::vulkan
