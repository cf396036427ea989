// Choices the Vulkan device makes without a GPU: vendor names, the secondary-buffer rule,
// sampler descriptions, and the refusal of every slot before initialisation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include "engine/graphics/device_context.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_instance.h"
#include "engine/graphics/vulkan/vulkan_sampler.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;

// One vendor id with the name expected for it. The flag is the expected answer of
// is_unknown_vendor, which judges the name and not the id.
struct vendor_row {
    std::uint32_t id;
    const char* name;
    bool unknown;
};

class vendor_table : public ::testing::TestWithParam<vendor_row> {};

TEST_P(vendor_table, names_and_classifies) {
    EXPECT_EQ(vendor_name(GetParam().id), GetParam().name);
    EXPECT_EQ(is_unknown_vendor(GetParam().name), GetParam().unknown);
}

// An id without a name is printed in decimal: 0x10005 is 65541. ARM has a name and still counts as
// unknown, so the flag can't be worked out from the "Unknown vendor" text alone. GoogleTest
// requires unique case names made of letters, digits and underscores, hence the helper applied to
// the hex id.
INSTANTIATE_TEST_SUITE_P(
    vendors, vendor_table,
    ::testing::Values(vendor_row{0x1002, "AMD", false}, vendor_row{0x10DE, "NVIDIA", false},
                      vendor_row{0x13B5, "ARM", true}, vendor_row{0x5143, "Qualcomm", false},
                      vendor_row{0x8086, "INTEL", false},
                      vendor_row{0x10005, "Unknown vendor with id: 65541", true},
                      vendor_row{0, "Unknown vendor with id: 0", true}),
    [](const auto& info) { return vyre::testing::case_name(vyre::testing::hex_of(info.param.id)); });

// Mode 0 is off for either flag value, and mode 1 is on even with the flag that turns mode 2 off.
// Modes outside 0 to 2 count as off instead of throwing.
TEST(secondary_command_buffers, follow_mode_and_vendor) {
    EXPECT_FALSE(decide_secondary_command_buffers(0, false));
    EXPECT_FALSE(decide_secondary_command_buffers(0, true));
    EXPECT_TRUE(decide_secondary_command_buffers(1, true));
    EXPECT_TRUE(decide_secondary_command_buffers(2, false));
    EXPECT_FALSE(decide_secondary_command_buffers(2, true));
    EXPECT_FALSE(decide_secondary_command_buffers(3, false));
    EXPECT_FALSE(decide_secondary_command_buffers(-1, false));
}

// Clamps all three axes, so no sampler built from this needs the mirror-clamp extension. The
// number is cast unchecked, which lets a test pass an invalid one such as 0.
sampler_desc with_comparison(std::uint32_t comparison) {
    sampler_desc desc;
    desc.address_u = desc.address_v = desc.address_w = texture_address_mode::clamp;
    desc.comparison = static_cast<comparison_function>(comparison);
    return desc;
}

TEST(sampler_description, compares_unless_never_or_always) {
    EXPECT_EQ(sampler_create_info(with_comparison(1), false).compareEnable, VK_FALSE);
    EXPECT_EQ(sampler_create_info(with_comparison(8), false).compareEnable, VK_FALSE);
    // Engine number 4 is less-or-equal, a real comparison, unlike 1 (never) and 8 (always).
    const VkSamplerCreateInfo less_equal = sampler_create_info(with_comparison(4), false);
    EXPECT_EQ(less_equal.compareEnable, VK_TRUE);
    EXPECT_EQ(less_equal.compareOp, VK_COMPARE_OP_LESS_OR_EQUAL);
    // Filter and LOD range were not set, so these checks pin what the defaults of sampler_desc
    // become.
    EXPECT_EQ(less_equal.magFilter, VK_FILTER_LINEAR);
    EXPECT_EQ(less_equal.addressModeU, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE);
    EXPECT_EQ(less_equal.maxLod, 16.0f);
}

TEST(sampler_description, refuses_unknown_comparison_and_unsupported_mirror_once) {
    // Caught by hand because the message is checked too; FAIL() reports the case where nothing was
    // thrown.
    try {
        sampler_create_info(with_comparison(0), false);
        FAIL() << "comparison 0 accepted";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Unknown comparison function type"));
    }
    // Comparison 1 is valid, so the address mode alone can cause the throw below. Changing just V
    // shows that the axes are converted one by one.
    sampler_desc mirror_once = with_comparison(1);
    mirror_once.address_v = texture_address_mode::mirror_once;
    EXPECT_THROW(sampler_create_info(mirror_once, false), vulkan_error);
    EXPECT_EQ(sampler_create_info(mirror_once, true).addressModeV,
              VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE);
}

TEST(uninitialised_device, refuses_slots_and_destroys_cleanly) {
    vulkan_device device(nullptr, true, 2);
    // The feature level is available before initialisation, and the immediate context is null
    // rather than an exception.
    EXPECT_EQ(device.feature_level()->back_buffer_format(), 28u);
    EXPECT_EQ(device.feature_level()->name(), "vulkan");
    EXPECT_EQ(device.immediate_context(), nullptr);
    try {
        device.create_sampler(with_comparison(1));
        FAIL() << "sampler made without a device";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("not initialised"));
        // "None" marks a refusal raised by the engine itself, before any Vulkan call was made.
        EXPECT_THAT(error.what(), HasSubstr("None"));
    }
    EXPECT_THROW(device.create_device_context(), vulkan_error);
    EXPECT_THROW(device.create_texture(texture_desc{}, nullptr), vulkan_error);
    EXPECT_THROW(device.swapchain(), vulkan_error);
    // Must not throw with nothing to release; the destructor then runs on the same uninitialised
    // device.
    device.release_window_resources();
}

} // namespace
} // namespace vyre::graphics::vulkan
