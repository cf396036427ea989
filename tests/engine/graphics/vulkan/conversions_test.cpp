// Conversions and choices that need no Vulkan device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/vulkan/debug_report.h"
#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;
using testing::vulkan_error_text;

// Goes through raw numbers rather than enumerator names, so renumbering the engine's enum would
// fail the test.
TEST(vulkan_conversions, address_modes_follow_the_engine_numbers) {
    const std::vector<std::pair<std::uint32_t, VkSamplerAddressMode>> table{
        {1, VK_SAMPLER_ADDRESS_MODE_REPEAT},
        {2, VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT},
        {3, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE},
        {4, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER},
        {5, VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE}};
    for (const auto& [engine, native] : table) {
        EXPECT_EQ(native_texture_address_mode(static_cast<texture_address_mode>(engine)), native)
            << engine;
    }
    // The values just below and just above the valid range of 1 to 5.
    for (const std::uint32_t bad : {0u, 6u}) {
        EXPECT_THAT(vulkan_error_text([bad] {
                        native_texture_address_mode(static_cast<texture_address_mode>(bad));
                    }),
                    HasSubstr("Unknown texture address mode"));
    }
}

// The flag says whether the device offers the extension. Mode clamp must work without it, and
// mirror_once must throw instead of quietly falling back to another mode.
TEST(vulkan_conversions, mirror_once_needs_the_extension) {
    EXPECT_EQ(sampler_address_mode(texture_address_mode::mirror_once, true),
              VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE);
    EXPECT_EQ(sampler_address_mode(texture_address_mode::clamp, false),
              VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE);
    EXPECT_THAT(vulkan_error_text([] { sampler_address_mode(texture_address_mode::mirror_once, false); }),
                HasSubstr("Mirror-clamp-to-edge address mode not supported"));
}

TEST(vulkan_conversions, comparison_functions_count_from_zero) {
    // The engine counts from 1 and Vulkan from 0, so 4 becomes 3, VK_COMPARE_OP_LESS_OR_EQUAL.
    for (std::uint32_t engine = 1; engine <= 8; ++engine) {
        EXPECT_EQ(native_comparison_function(static_cast<comparison_function>(engine)),
                  static_cast<VkCompareOp>(engine - 1));
    }
    // Ties the arithmetic above to a named value at the top end, 8 to 7.
    EXPECT_EQ(native_comparison_function(comparison_function::always), VK_COMPARE_OP_ALWAYS);
    // 0 needs its own refusal: subtracting one from it would give no valid Vulkan operator.
    for (const std::uint32_t bad : {0u, 9u}) {
        EXPECT_THAT(vulkan_error_text([bad] {
                        native_comparison_function(static_cast<comparison_function>(bad));
                    }),
                    HasSubstr("Unknown comparison function type"));
    }
}

TEST(vulkan_conversions, formats_both_ways) {
    // DXGI numbers on the left, VkFormat values on the right: 28 gives 37,
    // VK_FORMAT_R8G8B8A8_UNORM. The numbers 53, 55 and 56 all give 124, VK_FORMAT_D16_UNORM, so
    // the way back can't be a plain inversion of this table.
    const std::vector<std::pair<std::uint32_t, int>> table{
        {6, 106}, {10, 97},  {16, 103}, {28, 37},  {29, 43},  {31, 38},  {34, 83},
        {53, 124}, {55, 124}, {56, 124}, {61, 9},  {71, 133}, {72, 134}, {77, 137}, {87, 44}};
    for (const auto& [dxgi, native] : table) {
        EXPECT_EQ(native_format(dxgi), static_cast<VkFormat>(native)) << dxgi;
    }
    // 24 lies between supported numbers, so the refusal has to come from a lookup and not from a
    // range check.
    for (const std::uint32_t bad : {0u, 24u}) {
        EXPECT_THAT(vulkan_error_text([bad] { native_format(bad); }),
                    HasSubstr("Texture format not supported!"));
    }
    EXPECT_EQ(dxgi_format(VK_FORMAT_R8G8B8A8_UNORM), 28u);
    EXPECT_EQ(dxgi_format(VK_FORMAT_R8G8B8A8_SRGB), 29u);
    EXPECT_EQ(dxgi_format(VK_FORMAT_B8G8R8A8_UNORM), 87u);
    // The way back covers fewer formats and throws for one it lacks, so a caller never gets a
    // made-up DXGI number.
    EXPECT_THAT(vulkan_error_text([] { dxgi_format(VK_FORMAT_B8G8R8A8_SRGB); }),
                HasSubstr("Texture format conversion is incomplete!"));
}

TEST(vulkan_conversions, image_description_from_a_texture_desc) {
    EXPECT_EQ(native_image_usage(0x08), VK_IMAGE_USAGE_SAMPLED_BIT);
    EXPECT_EQ(native_image_usage(0x20), VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    EXPECT_EQ(native_image_usage(0x40), VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
    // Flags are translated bit by bit: 0x08 gives 0x04 (sampled), 0x40 gives 0x20 (depth-stencil
    // attachment), together 0x24.
    EXPECT_EQ(native_image_usage(0x48), 0x24u);

    // Sets just size, format and bind flags. The remaining checks show what the default fields
    // turn into.
    texture_desc desc;
    desc.width = 64;
    desc.height = 32;
    desc.format = 28;
    desc.bind_flags = 0x28;
    const VkImageCreateInfo info = image_description(desc);
    EXPECT_EQ(info.imageType, VK_IMAGE_TYPE_2D);
    EXPECT_EQ(info.tiling, VK_IMAGE_TILING_OPTIMAL);
    EXPECT_EQ(info.samples, VK_SAMPLE_COUNT_1_BIT);
    // Vulkan demands a depth of exactly 1 for a 2D image and at least one mip level and one array
    // layer, so a zero must not get through to these fields.
    EXPECT_EQ(info.extent.depth, 1u);
    EXPECT_EQ(info.mipLevels, 1u);
    EXPECT_EQ(info.arrayLayers, 1u);
    EXPECT_EQ(info.usage, VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
}

// Fixes the colour space, so the table below varies nothing but the format.
VkSurfaceFormatKHR surface(VkFormat format) {
    return {format, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
}

TEST(vulkan_surface_format, preference_order) {
    // Row two shows that preference beats the order of the offer: the UNORM format wins though the
    // sRGB one is listed first. A lone UNDEFINED means that the surface leaves the choice open, so
    // the favourite is taken. The last row offers nothing preferred and gets what there is.
    const std::vector<std::pair<std::vector<VkFormat>, VkFormat>> table{
        {{VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM}, VK_FORMAT_R8G8B8A8_UNORM},
        {{VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_B8G8R8A8_UNORM}, VK_FORMAT_B8G8R8A8_UNORM},
        {{VK_FORMAT_UNDEFINED}, VK_FORMAT_R8G8B8A8_UNORM},
        {{VK_FORMAT_B8G8R8A8_SRGB}, VK_FORMAT_B8G8R8A8_SRGB}};
    for (const auto& [offered, chosen] : table) {
        std::vector<VkSurfaceFormatKHR> formats;
        for (const VkFormat format : offered) formats.push_back(surface(format));
        const VkSurfaceFormatKHR result = choose_surface_format(formats);
        EXPECT_EQ(result.format, chosen);
        EXPECT_EQ(result.colorSpace, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR);
    }
    EXPECT_THAT(vulkan_error_text([] { choose_surface_format({}); }), HasSubstr("No surface format found!"));
}

TEST(vulkan_present_mode, choice_and_its_log) {
    // Has to exist before the first choice, since choosing also writes the log lines checked
    // below.
    testing::log_capture log;
    const std::vector<VkPresentModeKHR> all{VK_PRESENT_MODE_IMMEDIATE_KHR,
                                            VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_FIFO_KHR,
                                            VK_PRESENT_MODE_FIFO_RELAXED_KHR};
    EXPECT_EQ(choose_present_mode(all), VK_PRESENT_MODE_IMMEDIATE_KHR);
    // Checked before the later calls, which would add lines of their own. The offered modes are
    // listed in the order given, then the chosen one.
    EXPECT_THAT(log.messages(),
                ::testing::ElementsAre("available present modes:", "present mode: IMMEDIATE",
                                       "present mode: MAILBOX", "present mode: FIFO",
                                       "present mode: FIFO_RELAXED",
                                       "using present mode: IMMEDIATE"));
    const std::vector<VkPresentModeKHR> mailbox{VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_FIFO_KHR};
    EXPECT_EQ(choose_present_mode(mailbox), VK_PRESENT_MODE_MAILBOX_KHR);
    // FIFO is the one mode that Vulkan requires every presentable surface to support, which makes
    // it the natural last resort.
    const std::vector<VkPresentModeKHR> fifo{VK_PRESENT_MODE_FIFO_KHR};
    EXPECT_EQ(choose_present_mode(fifo), VK_PRESENT_MODE_FIFO_KHR);
    // A mode without a name here still prints its number, so the log stays useful with extension
    // modes.
    EXPECT_EQ(present_mode_name(static_cast<VkPresentModeKHR>(1000111000)), "UNKNOWN (1000111000)");
}

TEST(vulkan_debug_report, prefix_follows_the_most_severe_flag) {
    // The flags are the VkDebugReportFlagBitsEXT bits. With error (0x8) and warning (0x2) both
    // set, the error decides prefix and category.
    EXPECT_EQ(debug_report_text(0x8 | 0x2, "Validation", 0, "msg"),
              "ERROR: [Validation] Code 0 : msg");
    EXPECT_EQ(debug_report_text(0x2, "L", 7, "m"), "WARNING: [L] Code 7 : m");
    EXPECT_EQ(debug_report_text(0x4, "L", 0, "m"), "PERF: [L] Code 0 : m");
    EXPECT_EQ(debug_report_text(0x10, "Loader Message", 0, "m"), "DEBUG: [Loader Message] Code 0 : m");
    // Plain information gets seven blanks, the width of "ERROR: ", in place of a prefix.
    EXPECT_EQ(debug_report_text(0x1, "L", 0, "m"), "       [L] Code 0 : m");
    EXPECT_EQ(debug_report_category(0x8 | 0x2), &logging::error);
    EXPECT_EQ(debug_report_category(0x2), &logging::warning);
    EXPECT_EQ(debug_report_category(0x4), &logging::warning);
    // Debug messages have no category, so a caller must test the pointer before using it.
    EXPECT_EQ(debug_report_category(0x10), nullptr);
}

TEST(vulkan_swapchain_images, two_more_than_the_minimum_within_the_maximum) {
    // A maximum of 0 means no limit in Vulkan, so 3 gives 5. In the next case 2 + 2 = 4 is cut
    // down to the maximum of 3.
    EXPECT_EQ(swapchain_image_count(3, 0), 5u);
    EXPECT_EQ(swapchain_image_count(2, 3), 3u);
    EXPECT_EQ(swapchain_image_count(5, 0), 7u);
}

// One expected barrier. Access masks and stage masks are separate number spaces: 0x400 is a
// depth-stencil write as an access, but colour attachment output as a stage.
struct transition_case {
    VkImageLayout old_layout;
    VkImageLayout new_layout;
    VkAccessFlags source_access;
    VkAccessFlags destination_access;
    VkPipelineStageFlags source_stages;
    VkPipelineStageFlags destination_stages;
};

TEST(vulkan_layout_transitions, masks_and_stages) {
    constexpr VkPipelineStageFlags all = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    // Accesses: 0x100 colour write, 0x30 input attachment and shader read, 0x400 depth-stencil
    // write, 0x1000 transfer write, 0x8000 memory read. Stages: 0x80 fragment shader, 0x100 early
    // and 0x200 late fragment tests, 0x400 colour output. Depth waits for the late tests when it
    // is the source, where its writes end, and blocks the early tests when it is the destination.
    // Leaving UNDEFINED needs no source access, as the old contents are given up.
    const std::vector<transition_case> table{
        {VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, 0x100,
         0x30, 0x400, 0x80},
        {VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, 0x8000, 0x100,
         all, 0x400},
        {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, 0x30,
         0x100, 0x80, 0x400},
        {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
         0x30, 0x400, 0x80, 0x100},
        {VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
         0x400, 0x30, 0x200, 0x80},
        {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, 0x1000, all, all},
        {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, 0x1000,
         0x30, all, all}};
    for (const transition_case& c : table) {
        const transition_masks masks = masks_for_transition(c.old_layout, c.new_layout);
        EXPECT_EQ(masks.source_access, c.source_access) << c.old_layout << " " << c.new_layout;
        EXPECT_EQ(masks.destination_access, c.destination_access) << c.old_layout;
        EXPECT_EQ(masks.source_stages, c.source_stages) << c.old_layout;
        EXPECT_EQ(masks.destination_stages, c.destination_stages) << c.old_layout;
    }
}

TEST(vulkan_error_shape, call_failures_carry_the_location_and_call_text) {
    const std::string text = vulkan_error_text([] {
        // The macro accepts any VkResult expression, so a bare constant can play the failed call.
        // VK_ERROR_DEVICE_LOST is -4, the number expected in the message.
        VYRE_VK_CHECK(VK_ERROR_DEVICE_LOST);
    });
    // The file appears without its directory. The line number is left unchecked, so that edits
    // above don't break the test.
    EXPECT_THAT(text, HasSubstr("File: conversions_test.cpp\nLine: "));
    EXPECT_THAT(text, HasSubstr("Function: "));
    EXPECT_THAT(text, HasSubstr("Expression: VK_ERROR_DEVICE_LOST"));
    EXPECT_THAT(text, HasSubstr("Vulkan call failed [-4]."));

    const std::string failure = vulkan_error_text([] { VYRE_VK_FAIL("Something is missing"); });
    // Without a failed call there is no expression to quote, so "None" takes its place.
    EXPECT_THAT(failure, HasSubstr("Expression: None: Something is missing: "));
}

} // namespace
} // namespace vyre::graphics::vulkan
