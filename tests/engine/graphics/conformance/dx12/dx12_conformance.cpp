// The device conformance suite on the software Direct3D 12 device, at full validation with a
// synchronous queue, so that a read-back sees every submitted copy.
#include <memory>

#include "engine/core/globals.h"
#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/platform.h"
#include "platform/d3d12/test_api.h"
#include "tests/engine/graphics/conformance/device_conformance.h"
#include "tests/engine/graphics/dx/support/dx_draw_scene.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

namespace vyre::graphics::testing {
namespace {

// Backend for the suite on Direct3D 12. The runtime options are set through free functions and not
// through the device, so start() and stop() bracket them with resets to keep one run's settings
// out of the next.
class dx12_backend final : public conformance_backend {
public:
    void start() override {
        win32::d3d12_test::reset_runtime();
        win32::d3d12_test::runtime_options options;
        options.mode = win32::d3d12_test::gpu_mode::synchronous;
        options.level = win32::d3d12_test::validation_level::full;
        // Options are in place before the device is created, so that creation already runs under
        // them.
        win32::d3d12_test::set_runtime(options);
        registry.set(&ring_size);
        m_device = std::make_unique<dx12::dx12_device>(&registry);
        // A list of exactly one feature level: initialize() receives the count 1 and the address
        // of this local.
        const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
        m_device->initialize(win32::D3D_DRIVER_TYPE_HARDWARE, 1, &level, false);
        // Has to follow initialize(), because the observer is built from the native device.
        m_observer = std::make_unique<win32::d3d12_test::device_observer>(m_device->native());
    }
    void stop() override {
        // Messages and live objects are read after this reset, so that errors raised during
        // teardown and objects left behind by it are both reported.
        m_device.reset();
        for (const auto& message : m_observer->messages()) ADD_FAILURE() << message.id << ": " << message.description;
        EXPECT_EQ(m_observer->live_objects(), 0) << "native objects outlived the device";
        // Last, once the observer's results have been read.
        win32::d3d12_test::reset_runtime();
    }
    graphics::device& device() override { return *m_device; }
    std::vector<std::uint8_t> read_texture(native_texture texture, std::uint32_t level) override {
        // Work recorded so far must be submitted and finished, or the read-back would miss it.
        m_device->submit_and_wait();
        return unsigned_bytes(dx12::testing::read_back(texture, level));
    }
    std::vector<std::uint8_t> read_buffer(native_buffer buffer, std::uint32_t size) override {
        m_device->submit_and_wait();
        std::vector<std::uint8_t> bytes = unsigned_bytes(dx12::testing::read_back(buffer));
        // Gives the caller exactly size bytes: a longer read-back is cut, and a shorter one would
        // be filled with zeros.
        bytes.resize(size);
        return bytes;
    }
    draw_scene_texts scene_texts() const override {
        return {fullscreen.c_str(), dx::testing::sampling_ps, dx::testing::geometry_vs, dx::testing::geometry_ps};
    }
    bool binding_kinds() const override { return false; }
    // A depth texture is sampled through a typeless resource viewed twice.
    std::uint32_t shadow_format() const override { return 53; }
    std::uint32_t shadow_depth_view_format() const override { return 55; }
    std::uint32_t shadow_sampled_view_format() const override { return 56; }
    bool has_read_write_staging() const override { return false; }
    bool checks_binding_inputs() const override { return false; }

private:
    const std::string fullscreen{fullscreen_rectangle_texcoord::hlsl};
    globals registry;
    // The registry is given this member's address, so it is declared before m_device and outlives
    // it.
    constant_buffer_ring_size ring_size{4};
    std::unique_ptr<dx12::dx12_device> m_device;
    std::unique_ptr<win32::d3d12_test::device_observer> m_observer;
};

// Each call of the lambda makes a fresh backend, so no device state is carried from one backend to
// another.
INSTANTIATE_TEST_SUITE_P(direct3d12, device_conformance,
                         ::testing::Values(conformance_entry{"direct3d12", [] {
                             return std::make_unique<dx12_backend>();
                         }}),
                         entry_name);

} // namespace
} // namespace vyre::graphics::testing
