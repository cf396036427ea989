#pragma once
// A Direct3D 12 device on the software layer at full validation, no window needed, its
// queue synchronous unless a test says otherwise: any message of the layer fails the test
// unless the test took it, and so does any native object still alive once the device is
// gone. Teardown lets a held-back queue run first. Test-only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/globals.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/dx12_resources.h"
#include "engine/graphics/platform.h"
#include "platform/d3d12/test_api.h"
#include "tests/engine/graphics/support/log_capture.h"

namespace vyre::graphics::dx12::testing {

template <typename Handle>
dx12_resource& record_of(Handle handle) {
    return *static_cast<dx12_resource*>(handle.pointer);
}

// A 2D texture description: one sample, default usage.
texture_desc texture_of(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint32_t bind,
                        std::uint32_t mips = 1, std::uint32_t slices = 1);

// The bytes of one subresource, pending clears applied.
std::vector<std::byte> read_back(native_resource resource, std::uint32_t subresource = 0);

// `call` throws dx12_function_error from `file` for `expression` with `result`'s text.
void expect_native_failure(const std::function<void()>& call, const std::string& file,
                           const std::string& expression, win32::HRESULT result);

class dx12_device_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The layer the device is made on: synchronous and at full validation unless a test
    // says otherwise.
    virtual win32::d3d12_test::runtime_options runtime() const;
    // The upload ring's size; the program's unless a test says otherwise.
    virtual std::uint64_t ring_size() const { return upload_ring_size; }

    // The messages of the layer logged since the last take, which then count as expected.
    std::vector<std::string> take_messages();
    bool took(const std::string& id);
    // The device's queue runs held-back work only when a test releases it.
    void hold_queue();
    win32::ID3D12CommandQueue* queue() const { return device->command_queue(); }

    globals registry;
    constant_buffer_ring_size frames_in_flight{4};
    graphics::testing::log_capture log;
    std::unique_ptr<dx12_device> device;
    std::unique_ptr<win32::d3d12_test::device_observer> observer;
};

} // namespace vyre::graphics::dx12::testing
