/*
 * Checks how a device is created and how its resource calls reach the native runtime, using a test
 * runtime whose abilities and faults each case sets. The creation tests build their own devices
 * from a registry and a parameter list, after set_runtime has fixed what the runtime offers. The
 * slot tests start from the device that the shared fixture provides, then compare native
 * descriptions, stored bytes, object counts or error texts with fixed expectations.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/logger.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/dx/dx_shader_compiler.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "engine/graphics/view_descs.h"
#include "platform/faults.h"
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"

namespace vyre::graphics::dx {
namespace {

using testing::dx_device_test;
using testing::read_back;

// The registry must hold the symbol table before a device is constructed from it, so SetUp does
// that first. Runtime options are set through free functions rather than on a fixture object,
// which is why TearDown resets them for the next test.
class dx_device_creation : public ::testing::Test {
protected:
    void SetUp() override { registry.set(&symbols); }
    void TearDown() override { win32::d3d11_test::reset_runtime(); }

    globals registry;
    symbol_table symbols;
};

// A one-entry list is tried once and then fails. With {0xb100, 0xb000} on a runtime without 11.1,
// the first call is refused and a second call obtains 0xb000, hence two calls. The last row
// differs: the runtime knows 11.1 but its maximum is 0xb000, so the refusal is final and carries
// another error code.
TEST_F(dx_device_creation, a_runtime_without_11_1_falls_back_only_from_a_longer_list) {
    const struct {
        bool has_11_1;
        std::uint32_t maximum;
        std::vector<std::uint32_t> levels;
        std::uint32_t obtained;  // 0: creation fails
        unsigned calls;
    } cases[] = {
        {true, 0xb100, {0xb100}, 0xb100, 1},
        {false, 0xb000, {0xb100}, 0, 1},
        {false, 0xb000, {0xb100, 0xb000}, 0xb000, 2},
        {true, 0xb000, {0xb100}, 0, 1},
    };
    for (const auto& c : cases) {
        win32::d3d11_test::runtime_options runtime;
        runtime.has_11_1 = c.has_11_1;
        runtime.max_level = c.maximum;
        win32::d3d11_test::set_runtime(runtime);
        dx_device_creation_parameters parameters(logging::global_logger());
        parameters.driver_type = 1;
        for (const std::uint32_t level : c.levels) parameters.feature_levels.push_back(level);
        // The call counter runs on across cases, so only the difference belongs to this one.
        const unsigned before = win32::d3d11_test::create_device_calls();
        if (c.obtained != 0) {
            dx_device device(registry, parameters);
            EXPECT_EQ(device.feature_level()->native_level(), c.obtained);
        } else {
            // A plain try block is used because the message and result code are inspected, not
            // just the exception type; ADD_FAILURE covers the case where nothing is thrown.
            try {
                dx_device device(registry, parameters);
                ADD_FAILURE() << "created";
            } catch (const function_error& error) {
                const std::string what = error.what();
                EXPECT_NE(what.find("D3D11CreateDevice"), std::string::npos) << what;
                // The code appears in the message as a signed decimal, so E_INVALIDARG
                // (0x80070057) reads as -2147024809.
                const std::string code = std::to_string(static_cast<int>(error.result()));
                EXPECT_NE(what.find("DX11 call failed [" + code + "]."), std::string::npos) << what;
                EXPECT_EQ(error.result(), c.has_11_1 ? win32::DXGI_ERROR_UNSUPPORTED : win32::E_INVALIDARG);
            }
        }
        EXPECT_EQ(win32::d3d11_test::create_device_calls() - before, c.calls);
    }
}

// The first row has both the flag and the driver's offsetting and is the one that gets offsets.
// Each other row takes away one of the two, so a device that looked at a single condition would
// fail a row.
TEST_F(dx_device_creation, offsets_need_the_flag_device1_and_a_driver_that_offsets) {
    const struct {
        bool flag;
        win32::BOOL offsetting;
        bool offsets;
    } cases[] = {{true, win32::TRUE, true}, {false, win32::TRUE, false}, {true, win32::FALSE, false}};
    for (const auto& c : cases) {
        win32::d3d11_test::runtime_options runtime;
        runtime.constant_buffer_offsetting = c.offsetting;
        // Command lists are off in all three cases, so the expectation below holds whatever the
        // flag is.
        runtime.driver_command_lists = win32::FALSE;
        win32::d3d11_test::set_runtime(runtime);
        dx_device_creation_parameters parameters(logging::global_logger());
        parameters.driver_type = 1;
        parameters.feature_levels.push_back(0xb000);
        parameters.use_device1 = c.flag;
        dx_device device(registry, parameters);
        EXPECT_EQ(device.feature_level()->supports_constant_buffer_offsets(), c.offsets);
        EXPECT_FALSE(device.feature_level()->supports_command_lists());
        // The 11.1 interfaces serve whatever the flag says.
        EXPECT_TRUE(device.native()->QueryInterface(__uuidof(win32::ID3D11Device1), nullptr) == win32::E_POINTER);
        EXPECT_EQ(device.feature_level()->name(), "11.0");
        EXPECT_EQ(device.feature_level()->shader_model_major(), 5);
    }
}

class dx_device_slots : public dx_device_test {};

// Neither checked value passes through unchanged: filter 404 is 0x194 but arrives as 0x94, and a
// max_lod of 1000 is reported as 999.
TEST_F(dx_device_slots, samplers_reach_the_runtime_with_the_native_filter) {
    sampler_desc desc;
    desc.filter = 404;
    desc.comparison = comparison_function::less;
    desc.max_lod = 1000.0f;
    const native_sampler made = device->create_sampler(desc);
    win32::D3D11_SAMPLER_DESC native{};
    sampler_of(made)->GetDesc(&native);
    EXPECT_EQ(native.Filter, 0x94u);
    EXPECT_EQ(native.MaxLOD, 999.0f);
    device->destroy_sampler(made);
}

// Creation reports a volume texture by an empty handle instead of an exception, and the live
// object count proves that nothing was left behind. The texture wrapper turns the same description
// into a graphics_error, so its callers never hold an empty texture.
TEST_F(dx_device_slots, a_volume_texture_is_null_and_creates_nothing) {
    const int before = observer->live_objects();
    texture_desc desc;
    desc.width = desc.height = 4;
    desc.depth = 2;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 28;
    desc.bind_flags = bind_flags::shader_resource;
    EXPECT_FALSE(device->create_texture(desc, nullptr));
    EXPECT_EQ(observer->live_objects(), before);
    EXPECT_THROW(texture(*device, desc, nullptr), graphics_error);
}

TEST_F(dx_device_slots, update_buffer_writes_exactly_the_range_on_default_and_dynamic_buffers) {
    for (const resource_usage usage : {resource_usage::default_usage, resource_usage::dynamic}) {
        // Starting from zeros makes any byte written outside the range visible.
        const std::vector<std::uint8_t> zeros(64);
        const subresource_data initial{zeros.data(), 0, 0};
        buffer made(*device, buffer_desc{64, usage, bind_flags::vertex_buffer, 0, 20}, &initial);
        const std::uint8_t bytes[4] = {9, 8, 7, 6};
        device->update_buffer(made.native(), 30, 4, bytes);
        const auto stored = read_back(made.native());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            // Bytes 30 to 33 hold the new data, so index 31 expects bytes[1], which is 8; the
            // other 60 stay zero.
            const int expected = i >= 30 && i < 34 ? bytes[i - 30] : 0;
            EXPECT_EQ(std::to_integer<int>(stored[i]), expected) << i;
        }
    }
    // 40 bytes are rounded up to the next multiple of 16, giving 48. Updating this buffer is
    // refused with dx_error even though it is dynamic like the vertex buffer above, so the bind
    // flag matters as well as the usage.
    buffer constants(*device, buffer_desc{40, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0},
                     nullptr);
    win32::D3D11_BUFFER_DESC native{};
    buffer_of(constants.native())->GetDesc(&native);
    EXPECT_EQ(native.ByteWidth, 48u) << "constant buffers come in whole constants";
    const std::uint8_t bytes[4] = {};
    EXPECT_THROW(device->update_buffer(constants.native(), 0, 4, bytes), dx_error);
}

TEST_F(dx_device_slots, failed_calls_raise_function_error_with_the_call) {
    win32::faults::fail_next("CreateDeferredContext", static_cast<win32::DWORD>(win32::E_OUTOFMEMORY));
    try {
        device->create_device_context();
        ADD_FAILURE() << "created";
    } catch (const function_error& error) {
        EXPECT_EQ(error.result(), win32::E_OUTOFMEMORY);
        EXPECT_NE(std::string(error.what()).find("CreateDeferredContext1"), std::string::npos);
    }
    texture_desc desc;
    desc.width = desc.height = 4;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 28;
    desc.bind_flags = bind_flags::shader_resource;
    // This valid texture makes sure that the view's dimension is what fails below.
    const native_texture made = device->create_texture(desc, nullptr);
    shader_resource_view_desc unknown;
    unknown.format = 28;
    unknown.dimension = 13;
    EXPECT_THROW(device->create_shader_resource_view(made, &unknown), function_error);
    device->destroy_texture(made);
    // The same description has just succeeded with format 28, so the format alone causes this
    // failure.
    desc.format = 300;
    try {
        device->create_texture(desc, nullptr);
        ADD_FAILURE() << "created";
    } catch (const function_error& error) {
        EXPECT_NE(std::string(error.what()).find("ID3D11Device::CreateTexture2D"), std::string::npos);
    }
}

TEST_F(dx_device_slots, next_gpu_advances_the_registered_gpus) {
    // No GPU information is registered yet, and the call must simply do nothing.
    device->next_gpu();
    tools::multi_gpu_info gpus(2);
    registry.set(&gpus);
    device->next_gpu();
    device->next_gpu();
    device->next_gpu();
    // Three advances over two GPUs go from 0 to 1, back to 0 and on to 1.
    EXPECT_EQ(gpus.current_gpu, 1);
}

} // namespace
} // namespace vyre::graphics::dx
