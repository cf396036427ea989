/*
 * Gives each test a debug device and turns the runtime's complaints into test failures. recreate
 * sets the runtime options, builds the device and attaches an observer to it. TearDown destroys
 * the device first and then questions the observer, which outlives it, about leaked objects and
 * messages.
 */
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"

#include "engine/core/logger.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "platform/faults.h"

namespace vyre::graphics::dx::testing {

std::vector<std::byte> read_back(native_resource resource, std::uint32_t subresource) {
    return win32::d3d11_test::read_back(resource_of(resource), subresource);
}

std::vector<std::string> runtime_messages(const graphics::testing::log_capture& log) {
    std::vector<std::string> found;
    for (const std::string& message : log.messages()) {
        // Other log entries, such as shader sources, are not runtime messages and are passed over.
        if (message.starts_with("ERROR: D3D11 ") || message.starts_with("WARNING: D3D11 ")) {
            found.push_back(message);
        }
    }
    return found;
}

void dx_device_test::SetUp() {
    registry.set(&symbols);
    recreate({});
}

void dx_device_test::recreate(const win32::d3d11_test::runtime_options& runtime, bool use_device1,
                              std::uint32_t level) {
    device.reset();
    win32::d3d11_test::set_runtime(runtime);
    dx_device_creation_parameters parameters(logging::global_logger());
    parameters.driver_type = win32::D3D_DRIVER_TYPE_HARDWARE;
    parameters.feature_levels.push_back(level);
    parameters.creation_flags = win32::D3D11_CREATE_DEVICE_DEBUG;
    parameters.use_device1 = use_device1;
    device = std::make_unique<dx_device>(registry, parameters);
    // The options matter while the device is being created; resetting them keeps them from
    // reaching later devices.
    win32::d3d11_test::reset_runtime();
    observer = std::make_unique<win32::d3d11_test::device_observer>(device->native());
}

std::vector<std::string> dx_device_test::take_messages() {
    std::vector<std::string> found = runtime_messages(log);
    log.clear();
    // The observer keeps its own list, so both are emptied; otherwise TearDown would fail on
    // messages a test had expected.
    if (observer) observer->clear_messages();
    return found;
}

void dx_device_test::TearDown() {
    win32::faults::clear();
    device.reset();
    for (const std::string& message : runtime_messages(log)) ADD_FAILURE() << message;
    if (observer) {
        EXPECT_EQ(observer->live_objects(), 0) << "native objects outlived the device";
        for (const auto& message : observer->messages()) {
            // Lower values are more severe, so this takes warnings, errors and corruption but not
            // information.
            if (message.severity <= win32::D3D11_MESSAGE_SEVERITY_WARNING) {
                ADD_FAILURE() << message.id << ": " << message.description;
            }
        }
    }
}

} // namespace vyre::graphics::dx::testing
