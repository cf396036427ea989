/*
 * Tests device creation: which feature level is chosen, what a failed call leaves behind, which
 * interfaces and options the runtime offers, and what happens to children that outlive the device.
 * Tests shape the outcome through two process-wide settings, the simulated runtime and armed
 * faults. A runtime has to be set before the device is created, and both settings are put back
 * after each test.
 */
#include <gtest/gtest.h>

#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/d3d11_info_queue.h"
#include "platform/d3d11/test_api.h"
#include "platform/faults.h"

namespace win32 {
namespace {

class create_device : public ::testing::Test {
protected:
    // The runtime options and armed faults are shared by the whole process, so leftovers would
    // change the tests that run next.
    void TearDown() override {
        d3d11_test::reset_runtime();
        faults::clear();
    }

    // Creates a device and checks on the way that a context comes back exactly when the call
    // succeeds. An empty list of levels is passed as null, which asks for the runtime's default
    // list.
    HRESULT create(const std::vector<D3D_FEATURE_LEVEL>& levels, D3D_FEATURE_LEVEL* level,
                   com_ptr<ID3D11Device>& device, D3D_DRIVER_TYPE type = D3D_DRIVER_TYPE_HARDWARE,
                   IDXGIAdapter* adapter = nullptr) {
        com_ptr<ID3D11DeviceContext> context;
        const HRESULT result = D3D11CreateDevice(
            adapter, type, nullptr, 0, levels.empty() ? nullptr : levels.data(),
            static_cast<UINT>(levels.size()), D3D11_SDK_VERSION, device.receive(), level,
            context.receive());
        EXPECT_EQ(SUCCEEDED(result), static_cast<bool>(context));
        return result;
    }
};

TEST_F(create_device, the_first_level_the_runtime_has_wins) {
    // A runtime without 11.1 does not know 0xb100 and refuses any list that holds it, even with
    // 0xb000 behind it, so a caller must try again without it. A runtime that knows the level but
    // cannot reach it moves on to the next entry. The default list starts at 0xb000, so a maximum
    // of 0xb100 still gives 0xb000.
    const struct {
        bool has_11_1;
        D3D_FEATURE_LEVEL maximum;
        std::vector<D3D_FEATURE_LEVEL> levels;
        HRESULT result;
        D3D_FEATURE_LEVEL level;
    } cases[] = {
        {true, 0xb100, {0xb100}, S_OK, 0xb100},
        {false, 0xb000, {0xb100}, E_INVALIDARG, 0},
        {false, 0xb000, {0xb100, 0xb000}, E_INVALIDARG, 0},
        {false, 0xb000, {0xb000, 0xa100}, S_OK, 0xb000},
        {true, 0xb000, {0xb100}, DXGI_ERROR_UNSUPPORTED, 0},
        {true, 0xb000, {0xb100, 0xb000}, S_OK, 0xb000},
        {true, 0xa000, {}, S_OK, 0xa000},
        {true, 0xb100, {}, S_OK, 0xb000},
        {true, 0xb100, {0x1234}, E_INVALIDARG, 0},
    };
    for (const auto& c : cases) {
        d3d11_test::runtime_options runtime;
        runtime.has_11_1 = c.has_11_1;
        runtime.max_level = c.maximum;
        d3d11_test::set_runtime(runtime);
        com_ptr<ID3D11Device> device;
        // No row expects 0x1, so a level left untouched by the call would be noticed, also in the
        // rows that expect 0.
        D3D_FEATURE_LEVEL level = 0x1;
        EXPECT_EQ(create(c.levels, &level, device), c.result) << c.levels.size();
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(static_cast<bool>(device), SUCCEEDED(c.result));
        if (device) {
            EXPECT_EQ(device->GetFeatureLevel(), c.level);
        }
    }
}

TEST_F(create_device, an_adapter_needs_the_unknown_driver_type) {
    com_ptr<ID3D11Device> device;
    // The unknown type leaves the choice to an adapter, and none is given here.
    EXPECT_EQ(create({0xb000}, nullptr, device, D3D_DRIVER_TYPE_UNKNOWN), E_INVALIDARG);
    for (const D3D_DRIVER_TYPE type : {D3D_DRIVER_TYPE_REFERENCE, D3D_DRIVER_TYPE_WARP}) {
        EXPECT_EQ(create({0xb000}, nullptr, device, type), S_OK) << type;
    }
    // A type outside the accepted values is refused, not treated as hardware.
    EXPECT_EQ(create({0xb000}, nullptr, device, 4), E_INVALIDARG);
}

TEST_F(create_device, fails_with_every_out_parameter_cleared) {
    // The counter may already have moved, so the test looks at the difference. The failed call
    // counts as well.
    const unsigned before = d3d11_test::create_device_calls();
    faults::fail_next("D3D11CreateDevice", static_cast<DWORD>(E_OUTOFMEMORY));
    com_ptr<ID3D11Device> device;
    // Starts at a valid level, so that the failure can be seen to clear it.
    D3D_FEATURE_LEVEL level = 0xb000;
    EXPECT_EQ(create({0xb000}, &level, device), E_OUTOFMEMORY);
    EXPECT_EQ(level, 0u);
    EXPECT_EQ(d3d11_test::create_device_calls() - before, 1u);
    // Differs from a valid call in the version argument, 6 in place of D3D11_SDK_VERSION.
    EXPECT_EQ(D3D11CreateDevice(nullptr, 1, nullptr, 0, nullptr, 0, 6, device.receive(), nullptr,
                                nullptr),
              E_INVALIDARG);
    // Without out-pointers the call only tells which level would be obtained.
    EXPECT_EQ(D3D11CreateDevice(nullptr, 1, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, nullptr,
                                &level, nullptr),
              S_FALSE);
    // The level is reported although no device was made, and S_FALSE counts as success, so a
    // caller must not take SUCCEEDED to mean it has a device.
    EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_0);
}

TEST_F(create_device, device1_and_the_options_follow_the_runtime_not_the_level) {
    // Both rounds ask for level 0xb000, so what differs between them comes from the runtime alone.
    for (const bool has_11_1 : {true, false}) {
        d3d11_test::runtime_options runtime;
        runtime.has_11_1 = has_11_1;
        runtime.driver_command_lists = FALSE;
        runtime.constant_buffer_offsetting = FALSE;
        d3d11_test::set_runtime(runtime);
        com_ptr<ID3D11Device> device;
        ASSERT_EQ(create({0xb000}, nullptr, device), S_OK);
        // as gives an empty pointer when the interface is not offered, which is how a caller finds
        // out whether 11.1 is there.
        EXPECT_EQ(static_cast<bool>(device.as<ID3D11Device1>()), has_11_1);
        com_ptr<ID3D11DeviceContext> immediate;
        device->GetImmediateContext(immediate.receive());
        EXPECT_EQ(static_cast<bool>(immediate.as<ID3D11DeviceContext1>()), has_11_1);

        D3D11_FEATURE_DATA_THREADING threading{};
        ASSERT_EQ(device->CheckFeatureSupport(D3D11_FEATURE_THREADING, &threading, sizeof threading),
                  S_OK);
        EXPECT_EQ(threading.DriverConcurrentCreates, TRUE);
        EXPECT_EQ(threading.DriverCommandLists, FALSE);
        // The structure is two BOOLs, 8 bytes, and its size must match exactly.
        EXPECT_EQ(device->CheckFeatureSupport(D3D11_FEATURE_THREADING, &threading, 4), E_INVALIDARG);
        D3D11_FEATURE_DATA_D3D11_OPTIONS options{};
        // Without 11.1 the query itself is refused, so options stays zeroed and its fields mean
        // nothing.
        EXPECT_EQ(device->CheckFeatureSupport(D3D11_FEATURE_D3D11_OPTIONS, &options, sizeof options),
                  has_11_1 ? S_OK : E_INVALIDARG);
        if (has_11_1) {
            // Offsetting can be missing although the 11.1 interfaces are there, so it has to be
            // asked for separately.
            EXPECT_EQ(options.ConstantBufferOffsetting, FALSE);
            EXPECT_EQ(options.MapNoOverwriteOnDynamicConstantBuffer, TRUE);
        }
    }
}

TEST_F(create_device, the_immediate_context_is_one_object_and_the_info_queue_a_view_of_the_device) {
    com_ptr<ID3D11Device> device;
    ASSERT_EQ(create({0xb100}, nullptr, device), S_OK);
    const auto device1 = device.as<ID3D11Device1>();
    com_ptr<ID3D11DeviceContext> plain;
    com_ptr<ID3D11DeviceContext1> first;
    device->GetImmediateContext(plain.receive());
    device1->GetImmediateContext1(first.receive());
    // Both getters hand out the same object, so state set through one pointer is seen through the
    // other.
    EXPECT_EQ(static_cast<ID3D11DeviceContext*>(first.get()), plain.get());
    EXPECT_EQ(plain->GetType(), D3D11_DEVICE_CONTEXT_IMMEDIATE);
    const auto queue = device.as<ID3D11InfoQueue>();
    ASSERT_TRUE(queue);
    // The queue leads back to the same device pointer, as COM expects of interfaces on one object.
    EXPECT_EQ(queue.as<ID3D11Device>(), device);

    // The fault is used up by one call, so the valid call further down succeeds with the same
    // arguments.
    faults::fail_next("CreateDeferredContext", static_cast<DWORD>(E_OUTOFMEMORY));
    com_ptr<ID3D11DeviceContext> deferred;
    EXPECT_EQ(device->CreateDeferredContext(0, deferred.receive()), E_OUTOFMEMORY);
    EXPECT_FALSE(deferred);
    // Flags other than 0 are refused.
    EXPECT_EQ(device->CreateDeferredContext(1, deferred.receive()), E_INVALIDARG);
    ASSERT_EQ(device->CreateDeferredContext(0, deferred.receive()), S_OK);
    EXPECT_EQ(deferred->GetType(), D3D11_DEVICE_CONTEXT_DEFERRED);
}

TEST_F(create_device, objects_alive_at_destruction_are_reported_and_may_still_be_released) {
    com_ptr<ID3D11Device> device;
    const D3D_FEATURE_LEVEL level = 0xb000;
    ASSERT_EQ(D3D11CreateDevice(nullptr, 1, nullptr, D3D11_CREATE_DEVICE_DEBUG, &level, 1,
                                D3D11_SDK_VERSION, device.receive(), nullptr, nullptr),
              S_OK);
    // Made while the device is alive, and still able to report messages and live objects once it
    // is gone.
    const d3d11_test::device_observer observer(device.get());
    const D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    com_ptr<ID3D11Buffer> kept;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, kept.receive()), S_OK);
    // The buffer does not keep its device alive: this reset destroys the device, which reports the
    // one child left.
    device.reset();
    ASSERT_EQ(observer.messages().size(), 1u);
    EXPECT_EQ(observer.messages()[0].id, "LIVE_DEVICE_CHILD_OBJECTS");
    EXPECT_EQ(observer.live_objects(), 1);
    // An orphaned child has no device to give, so the out pointer is null and callers must check
    // it.
    kept->GetDevice(device.receive());
    EXPECT_FALSE(device);
    // Releasing the child after its device still works and takes it off the count.
    kept.reset();
    EXPECT_EQ(observer.live_objects(), 0);
}

} // namespace
} // namespace win32
