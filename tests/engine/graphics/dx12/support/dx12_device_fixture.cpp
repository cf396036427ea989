/*
 * Gives each test a fresh device on the software layer and turns leftover messages or objects into
 * failures. SetUp configures the layer, makes the device and attaches an observer to it; TearDown
 * undoes this in an order that lets the device finish its work and still be watched while it goes.
 * The helpers read resources and records directly, so callers submit pending work before they
 * compare bytes.
 */
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

#include <algorithm>

#include "engine/graphics/dx12/dx12_error.h"
#include "platform/faults.h"

namespace vyre::graphics::dx12::testing {

texture_desc texture_of(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint32_t bind,
                        std::uint32_t mips, std::uint32_t slices) {
    texture_desc desc;
    desc.width = width;
    desc.height = height;
    desc.depth = desc.sample_count = 1;
    desc.mip_levels = mips;
    desc.array_size = slices;
    desc.format = format;
    desc.bind_flags = bind;
    return desc;
}

std::vector<std::byte> read_back(native_resource resource, std::uint32_t subresource) {
    return win32::d3d12_test::subresource_bytes(record_of(resource).data.get(), subresource);
}

// Both the result code and the text are checked: it must begin with the file line and contain the
// expression followed by the text for that result. An exception of another type is not caught here
// and reaches the test itself.
void expect_native_failure(const std::function<void()>& call, const std::string& file, const std::string& expression,
                           win32::HRESULT result) {
    try {
        call();
        ADD_FAILURE() << "no dx12_function_error for " << expression;
    } catch (const dx12_function_error& error) {
        const std::string text = error.what();
        EXPECT_EQ(error.result(), result) << text;
        EXPECT_TRUE(text.starts_with("File: " + file + "\n")) << text;
        EXPECT_NE(text.find("\n\nExpression: " + expression + ": " + call_failed_text(result)), std::string::npos) << text;
    }
}

win32::d3d12_test::runtime_options dx12_device_test::runtime() const {
    win32::d3d12_test::runtime_options options;
    options.mode = win32::d3d12_test::gpu_mode::synchronous;
    options.level = win32::d3d12_test::validation_level::full;
    return options;
}

void dx12_device_test::SetUp() {
    win32::d3d12_test::reset_runtime();
    // The options have to be in place before the device is made. The call is virtual, so a derived
    // fixture can change them.
    win32::d3d12_test::set_runtime(runtime());
    registry.set(&frames_in_flight);
    device = std::make_unique<dx12_device>(&registry, ring_size());
    const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
    device->initialize(win32::D3D_DRIVER_TYPE_HARDWARE, 1, &level, false);
    observer = std::make_unique<win32::d3d12_test::device_observer>(device->native());
}

void dx12_device_test::TearDown() {
    // The hook goes first and the queue becomes synchronous, so that destroying the device does
    // not wait on work a test held back. The device may be null if SetUp threw.
    win32::d3d12_test::set_wait_hook({});
    if (device && device->command_queue() != nullptr) {
        win32::d3d12_test::set_gpu_mode(device->command_queue(), win32::d3d12_test::gpu_mode::synchronous);
    }
    device.reset();
    // Taken after the device is gone, so messages from its destruction count too. The observer is
    // kept until its live objects have been checked.
    for (const std::string& message : take_messages()) ADD_FAILURE() << message;
    if (observer) {
        EXPECT_EQ(observer->live_objects(), 0);
    }
    observer.reset();
    win32::faults::clear();
    win32::d3d12_test::reset_runtime();
}

std::vector<std::string> dx12_device_test::take_messages() {
    std::vector<std::string> found;
    for (const std::string& message : log.messages()) {
        if (message.find("[D3D12] ") != std::string::npos) found.push_back(message);
    }
    // This empties the whole log, including messages without the layer's prefix, which are not
    // returned.
    log.clear();
    return found;
}

// Takes every pending message and not just the one asked for, so a second call for another id
// finds nothing unless more was logged in between. The colon keeps an id from matching a longer
// one that starts the same way.
bool dx12_device_test::took(const std::string& id) {
    const std::vector<std::string> messages = take_messages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find("[D3D12] " + id + ":") != std::string::npos; });
}

void dx12_device_test::hold_queue() {
    win32::d3d12_test::set_gpu_mode(device->command_queue(), win32::d3d12_test::gpu_mode::manual);
}

} // namespace vyre::graphics::dx12::testing
