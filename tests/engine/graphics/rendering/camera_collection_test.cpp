#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/player/perspective.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/parameter_bridge.h"
#include "engine/graphics/rendering/scenestore_transformation.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

using float3 = math::vector<float, 3>;
using source_ptr = std::shared_ptr<scenestore::animatable_value_source_base>;

constexpr float quarter_turn = 1.5707964f;  // 90 degrees
const float nan = std::numeric_limits<float>::quiet_NaN();

template <typename T>
parameter<T> constant(T value) {
    return parameter<T>(std::make_shared<parameter_node>(
        make_parameter_source(std::make_shared<scenestore::constant_value_source<T>>(value))));
}

parameter<float> bound(const source_ptr& source) {
    return parameter<float>(std::make_shared<parameter_node>(make_parameter_source(source)));
}

struct lens {
    float near = 1.0f;
    float far = 3.0f;
    float fov = quarter_turn;
    int fov_type = 0;
};

std::shared_ptr<coordinate_frame_from_transformation> identity_frame() {
    auto link = std::make_shared<scenestore_transformation>(nullptr);
    return std::make_shared<coordinate_frame_from_transformation>(
        "camera", std::make_shared<chained_transformation>(link), math::matrix4::identity());
}

class camera_collection_test : public ::testing::Test {
protected:
    explicit camera_collection_test(bool offsets = true) : device({offsets}) {
        registry.set(&ring_size);
        ring = std::make_unique<constant_buffer_ring>(registry, device, 65536);
    }

    std::shared_ptr<camera> make_camera(const lens& l, const std::string& name = "cam",
                                        bool free = false) {
        return std::make_shared<camera>(camera{
            constant(l.near), constant(l.far), constant(l.fov), l.fov_type, identity_frame(),
            constant(10.0f), constant(20.0f), constant(float3{0.2f, 0.4f, 0.6f}), free,
            symbols.intern(name)});
    }

    camera_collection collection(platform p, std::vector<std::shared_ptr<camera>> cameras,
                                 const math::matrix4& reference = math::matrix4::identity()) {
        return camera_collection(device, p, *ring, std::move(cameras), reference);
    }

    device_context& context() { return *device.immediate_context(); }

    // The 40 floats of a block as written.
    std::vector<float> block_floats(const camera_collection& view, int block) {
        const auto* section = dynamic_cast<const constant_stream_section*>(
            view.camera_block(block).find_constant_buffer(2));
        EXPECT_NE(section, nullptr);
        const std::vector<unsigned char>* bytes = device.buffer_bytes(section->native());
        EXPECT_NE(bytes, nullptr);
        std::vector<float> floats(camera_constants_bytes / sizeof(float));
        std::memcpy(floats.data(), bytes->data() + section->offset(), camera_constants_bytes);
        return floats;
    }

    std::vector<float> written(platform p, int block) {
        camera_collection view = collection(p, {make_camera({})});
        view.update(0.0f);
        if (ring->has_buffers()) {
            ring->map_current(context());
        }
        view.write_camera_constants(context());
        std::vector<float> floats = block_floats(view, block);
        if (ring->has_buffers()) {
            ring->unmap_and_advance();
        }
        return floats;
    }

    testing::recording_device device;
    constant_buffer_ring_size ring_size{2};
    globals registry;
    std::unique_ptr<constant_buffer_ring> ring;
    symbol_table symbols;
};

class camera_collection_own_buffers : public camera_collection_test {
protected:
    camera_collection_own_buffers() : camera_collection_test(false) {}
};

struct projection_case {
    const char* name;
    platform api;
    lens l;
    float aspect;
    float m00, m11, m22, m23;
};

TEST_F(camera_collection_test, projection_rows_follow_lens_aspect_and_platform) {
    const std::vector<projection_case> cases = {
        {"vertical, Direct3D", platform::directx11, {}, 1.0f, 1, 1, -2, -3},
        {"vertical, Vulkan", platform::vulkan, {}, 1.0f, 1, -1, -2, -3},
        {"horizontal at aspect 2", platform::directx11, {1, 3, quarter_turn, 1}, 2.0f, 1, 2, -2, -3},
        {"vertical at aspect 2", platform::directx12, {}, 2.0f, 0.5f, 1, -2, -3},
    };
    for (const projection_case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_collection view = collection(c.api, {make_camera(c.l)});
        view.set_aspect_ratio(c.aspect);
        view.update(0.0f);
        const math::matrix4& p = view.projection();
        EXPECT_FLOAT_EQ(p(0, 0), c.m00);
        EXPECT_FLOAT_EQ(p(1, 1), c.m11);
        EXPECT_FLOAT_EQ(p(2, 2), c.m22);
        EXPECT_FLOAT_EQ(p(2, 3), c.m23);
        EXPECT_EQ(p(3, 2), -1.0f);
        EXPECT_EQ(p(3, 3), 0.0f);
        EXPECT_EQ(view.inverse_projection() * p, math::matrix4::identity());
    }
}

TEST_F(camera_collection_test, degenerate_lenses_are_clamped) {
    const math::matrix4 clamped = player::make_perspective(0.01f, 1.0f, 0.1f, 0.2f, true);
    for (const lens& l : {lens{0, 0, 0, 0}, lens{nan, nan, nan, 0}, lens{-1, -5, -1, 0}}) {
        camera_collection view = collection(platform::directx11, {make_camera(l)});
        view.update(0.0f);
        EXPECT_EQ(view.projection(), clamped);
    }
}

TEST_F(camera_collection_test, lens_values_follow_their_animated_sources) {
    auto near = std::make_shared<scenestore::non_uniform_sample_sequence_value_source<float>>();
    near->set_samples({{0.0f, 1.0f}, {2.0f, 2.0f}});
    const auto cam = std::make_shared<camera>(camera{bound(near), constant(5.0f), constant(quarter_turn), 0,
                                          identity_frame(), constant(1.0f), constant(2.0f),
                                          constant(float3{}), false, symbols.intern("cam")});
    camera_collection view = collection(platform::directx11, {cam});
    view.update(0.0f);
    EXPECT_FLOAT_EQ(view.projection()(2, 3), 2.0f * 1 * 5 / (1 - 5));
    view.update(2.0f);
    EXPECT_FLOAT_EQ(view.projection()(2, 3), 2.0f * 2 * 5 / (2 - 5));
}

TEST_F(camera_collection_test, each_block_is_slot_2_on_set_0_binding_1) {
    camera_collection view = collection(platform::vulkan, {make_camera({})});
    const constant_buffer* previous = nullptr;
    for (int block = 1; block <= 3; ++block) {
        SCOPED_TRACE(block);
        const shader_input_source_collection& inputs = view.camera_block(block);
        ASSERT_NE(inputs.find_constant_buffer(2), nullptr);
        EXPECT_NE(inputs.find_constant_buffer(2), previous);
        EXPECT_EQ(inputs.find_constant_buffer(2)->size(), camera_constants_bytes);
        EXPECT_EQ(inputs.find_constant_buffer_kind(2), make_binding_kind(0, 1));
        previous = inputs.find_constant_buffer(2);
    }
    EXPECT_THROW(view.camera_block(4), graphics_error);
}

const std::vector<float> identity_rows = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const std::vector<float> fog_rows = {0.2f, 0.4f, 0.6f, 10, 20, 0, 0, 0};

std::vector<float> join(std::vector<float> a, const std::vector<float>& b,
                        const std::vector<float>& c) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

struct block_case {
    const char* name;
    platform api;
    int block;
    std::vector<float> clip_rows;
};

void expect_blocks(const std::vector<block_case>& cases,
                   const std::function<std::vector<float>(platform, int)>& write) {
    for (const block_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write(c.api, c.block), join(c.clip_rows, identity_rows, fog_rows));
    }
}

const std::vector<block_case> block_cases = {
    {"view, Direct3D", platform::directx11, 1,
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0}},
    {"first stage copy", platform::directx11, 2,
     {-1, 0, 0, 0, 0, -1, 0, 36, 0, 0, -2, 27, 0, 0, -1, 15}},
    {"second stage copy", platform::directx11, 3,
     {-1, 0, 0, 7, 0, -1, 0, 36, 0, 0, -2, 9, 0, 0, -1, 6}},
    // Transposed for the GLSL shaders.
    {"view, Vulkan", platform::vulkan, 1, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
    {"view, plain GLSL", platform::plain_glsl, 1,
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
};

TEST_F(camera_collection_test, ring_sections_hold_the_tabled_block_bytes) {
    expect_blocks(block_cases, [this](platform p, int block) { return written(p, block); });
}

TEST_F(camera_collection_own_buffers, own_buffers_hold_the_same_bytes) {
    expect_blocks(block_cases, [this](platform p, int block) { return written(p, block); });
}

TEST_F(camera_collection_test, ring_sections_need_the_frame_buffer_mapped) {
    camera_collection view = collection(platform::directx11, {make_camera({})});
    view.update(0.0f);
    EXPECT_THROW(view.write_camera_constants(context()), graphics_error);
}

TEST_F(camera_collection_test, the_later_camera_of_a_name_wins_and_unknown_names_keep_the_choice) {
    camera_collection view = collection(
        platform::directx11, {make_camera({}, "a"), make_camera({}, "b"), make_camera({}, "b")});
    EXPECT_EQ(view.current_index(), 0);
    view.select_camera(symbols.intern("b"));
    EXPECT_EQ(view.current_index(), 2);
    view.select_camera(symbols.intern("nobody"));
    EXPECT_EQ(view.current_index(), 2);
    view.select_camera(symbols.intern("a"));
    EXPECT_EQ(view.current_index(), 0);
}

TEST_F(camera_collection_test, without_cameras_the_choice_stays_and_update_fails) {
    camera_collection view = collection(platform::directx11, {});
    view.select_camera(symbols.intern("a"));
    EXPECT_EQ(view.current_index(), 0);
    try {
        view.update(0.0f);
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_STREQ(error.what(), "No camera in scene");
    }
}

TEST_F(camera_collection_test, a_singular_reference_fails_the_construction) {
    try {
        collection(platform::directx11, {make_camera({})}, math::matrix4{});
        FAIL() << "no error";
    } catch (const math::matrix_not_invertible& error) {
        EXPECT_STREQ(error.what(), "Unable to invert last stage local to world matrix.");
    }
}

TEST_F(camera_collection_test, a_projection_without_inverse_fails_the_update) {
    lens endless;
    endless.fov = std::numeric_limits<float>::infinity();
    camera_collection view = collection(platform::directx11, {make_camera(endless)});
    try {
        view.update(0.0f);
        FAIL() << "no error";
    } catch (const math::matrix_not_invertible& error) {
        EXPECT_STREQ(error.what(), "Couldn't invert projection matrix.");
    }
}

TEST_F(camera_collection_test, only_finite_positive_aspect_ratios_are_taken) {
    camera_collection view = collection(platform::directx11, {make_camera({})});
    view.set_aspect_ratio(1.5f);
    for (const float ignored : {0.0f, -2.0f, nan, std::numeric_limits<float>::infinity()}) {
        view.set_aspect_ratio(ignored);
        EXPECT_EQ(view.aspect_ratio(), 1.5f);
    }
}

} // namespace
} // namespace vyre::graphics::rendering
