// The device conformance suite on the software Direct3D 11 device, debug tier on.
#include <memory>

#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "platform/d3d11/test_api.h"
#include "tests/engine/graphics/conformance/device_conformance.h"
#include "tests/engine/graphics/dx/support/dx_device_fixture.h"
#include "tests/engine/graphics/dx/support/dx_draw_scene.h"

namespace vyre::graphics::testing {
namespace {

// Backend for the suite on Direct3D 11. m_device and m_observer stay null until start() runs, and
// device() dereferences m_device unchecked, so start() must come first.
class dx11_backend final : public conformance_backend {
public:
    void start() override {
        // The symbol table goes into the registry before the device is built, because the
        // constructor receives the registry.
        registry.set(&symbols);
        dx::dx_device_creation_parameters parameters(logging::global_logger());
        parameters.driver_type = win32::D3D_DRIVER_TYPE_HARDWARE;
        parameters.feature_levels.push_back(0xb100);
        parameters.creation_flags = win32::D3D11_CREATE_DEVICE_DEBUG;
        parameters.use_device1 = true;
        m_device = std::make_unique<dx::dx_device>(registry, parameters);
        // Attached while the native device exists, since the observer is built from native().
        m_observer = std::make_unique<win32::d3d11_test::device_observer>(m_device->native());
    }
    void stop() override {
        // The device goes first, so that messages raised by its teardown are still in the log when
        // it is read, and what the observer then counts is only what outlived it.
        m_device.reset();
        for (const std::string& message : dx::testing::runtime_messages(log)) ADD_FAILURE() << message;
        EXPECT_EQ(m_observer->live_objects(), 0) << "native objects outlived the device";
    }
    graphics::device& device() override { return *m_device; }
    std::vector<std::uint8_t> read_texture(native_texture texture, std::uint32_t level) override {
        return unsigned_bytes(dx::testing::read_back(texture, level));
    }
    // The size is ignored here, so the result has whatever length read_back() delivers.
    std::vector<std::uint8_t> read_buffer(native_buffer buffer, std::uint32_t) override {
        return unsigned_bytes(dx::testing::read_back(buffer));
    }
    draw_scene_texts scene_texts() const override {
        return {fullscreen.c_str(), dx::testing::sampling_ps, dx::testing::geometry_vs, dx::testing::geometry_ps};
    }
    bool binding_kinds() const override { return false; }
    // A depth texture is sampled through a typeless resource viewed twice.
    std::uint32_t shadow_format() const override { return 53; }
    std::uint32_t shadow_depth_view_format() const override { return 55; }
    std::uint32_t shadow_sampled_view_format() const override { return 56; }

private:
    // An owned string, because scene_texts() hands out its c_str(), which stays valid only while
    // this backend lives.
    const std::string fullscreen{fullscreen_rectangle_texcoord::hlsl};
    // The registry, symbols and log are declared before m_device, so they are destroyed after it
    // even if stop() never ran.
    globals registry;
    symbol_table symbols;
    log_capture log;
    std::unique_ptr<dx::dx_device> m_device;
    std::unique_ptr<win32::d3d11_test::device_observer> m_observer;
};

// The entry holds a factory, not a backend, so registering the suite creates no device.
INSTANTIATE_TEST_SUITE_P(direct3d11, device_conformance,
                         ::testing::Values(conformance_entry{"direct3d11", [] {
                             return std::make_unique<dx11_backend>();
                         }}),
                         entry_name);

} // namespace
} // namespace vyre::graphics::testing
