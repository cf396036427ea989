#pragma once
// A Direct3D 11 device on the software runtime with the debug tier on, no window needed:
// any error or warning the runtime reports fails the test, and so does any native object
// still alive once the device is gone. Tests read textures and buffers back through the
// runtime's test interface. Test-only.
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/dx/dx_device.h"
#include "platform/d3d11/test_api.h"
#include "tests/engine/graphics/support/log_capture.h"

namespace vyre::graphics::dx::testing {

// The bytes of one subresource of a buffer or texture, pending clears applied.
std::vector<std::byte> read_back(native_resource resource, std::uint32_t subresource = 0);

// The log entries the runtime's messages became.
std::vector<std::string> runtime_messages(const graphics::testing::log_capture& log);

class dx_device_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the device again on another runtime, with other creation parameters.
    void recreate(const win32::d3d11_test::runtime_options& runtime, bool use_device1 = true,
                  std::uint32_t level = 0xb100);
    // The runtime messages logged so far, which are then forgotten.
    std::vector<std::string> take_messages();

    globals registry;
    symbol_table symbols;
    graphics::testing::log_capture log;
    std::unique_ptr<dx_device> device;
    std::unique_ptr<win32::d3d11_test::device_observer> observer;
};

} // namespace vyre::graphics::dx::testing
