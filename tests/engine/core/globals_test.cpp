#include "engine/core/globals.h"

#include <gtest/gtest.h>

namespace vyre {
namespace {

// Two services that both hold an int: distinct types keep their entries apart.
enum class platform_kind { vulkan = 0, dx11 = 1 };
struct ring_size {
    int frames;
};

struct interface_a {
    virtual ~interface_a() = default;
    int a = 1;
};
struct interface_b {
    virtual ~interface_b() = default;
    int b = 2;
};
struct backend : interface_a, interface_b {};

TEST(globals, unregistered_type_gives_null) {
    const globals registry;
    EXPECT_EQ(registry.get<ring_size>(), nullptr);
    EXPECT_EQ(registry.get("never registered"), nullptr);
}

TEST(globals, second_set_replaces_the_first) {
    globals registry;
    ring_size first{2};
    ring_size second{3};
    EXPECT_EQ(registry.set(&first), &first);
    registry.set(&second);
    EXPECT_EQ(registry.get<ring_size>(), &second);
}

TEST(globals, types_holding_the_same_value_do_not_disturb_each_other) {
    globals registry;
    platform_kind platform = platform_kind::dx11;
    ring_size ring{2};
    registry.set(&platform);
    registry.set(&ring);
    EXPECT_EQ(registry.get<platform_kind>(), &platform);
    EXPECT_EQ(registry.get<ring_size>(), &ring);
    EXPECT_EQ(registry.get<ring_size>()->frames, 2);
}

TEST(globals, object_registered_per_type_is_found_as_each_subobject) {
    globals registry;
    backend device;
    registry.set(&device);
    registry.set<interface_b>(&device);
    registry.set<interface_a>(&device);
    EXPECT_EQ(registry.get<backend>(), &device);
    EXPECT_EQ(registry.get<interface_a>()->a, 1);
    EXPECT_EQ(registry.get<interface_b>(), static_cast<interface_b*>(&device));
    EXPECT_EQ(registry.get<interface_b>()->b, 2);
}

TEST(globals, untyped_and_typed_calls_share_the_type_name) {
    globals registry;
    ring_size ring{4};
    registry.set(typeid(ring_size).name(), &ring);
    EXPECT_EQ(registry.get<ring_size>(), &ring);
    EXPECT_EQ(registry.get(typeid(const ring_size).name()), &ring);
}

} // namespace
} // namespace vyre
