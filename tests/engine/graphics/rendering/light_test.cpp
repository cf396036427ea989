/*
 * Checks how a light turns its pose and a camera view into a direction, matrices and a packed
 * constants record, and which depth passes a collection of lights records. Camera matrices are
 * built by hand, inverted and given to fit_to_view, and the tests read a light's clip and texture
 * matrices after that call. Matrices here act on column vectors, with the translation in column 3.
 * The collection tests draw a small scene on a recording device and judge it by its call log.
 */
#include "engine/graphics/rendering/light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/scene.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

// A perspective camera at `position` looking along -z: clip to world.
math::matrix4 camera_clip_to_world(float fov, float aspect, float near_distance,
                                   float far_distance, const vector3& position) {
    const float c = 1.0f / std::tan(fov / 2.0f);
    math::matrix4 p{};
    p(0, 0) = c / aspect;
    p(1, 1) = c;
    // Depth runs from -1 at the near plane to 1 at the far one. With near 1 and far 20, a point at
    // z = -1 gets clip z (21 - 40) / 19 = -1 and w = 1.
    p(2, 2) = (far_distance + near_distance) / (near_distance - far_distance);
    p(2, 3) = 2.0f * near_distance * far_distance / (near_distance - far_distance);
    p(3, 2) = -1.0f;
    math::matrix4 pose = math::matrix4::identity();
    for (int r = 0; r < 3; ++r) pose(r, 3) = position[r];
    // The rightmost factor acts first: clip to view by the inverted projection, then view to world
    // by the pose.
    return pose * math::invert(p, "projection");
}

// The inverse of a perspective matrix leaves w different from 1, so the division is needed to get
// a world position.
vector3 clip_point(const math::matrix4& clip_to_world, float x, float y, float z) {
    const math::vector<float, 4> p = clip_to_world * math::vector<float, 4>{x, y, z, 1.0f};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

light tilted_light(graphics::platform target) {
    // Column 2 (the direction towards the light) is (0, 0.6, 0.8).
    math::matrix4 pose = math::matrix4::identity();
    // These four entries are a rotation about x: 0.8 * 0.8 + 0.6 * 0.6 = 1, so the axes keep unit
    // length and the pose can be inverted.
    pose(1, 1) = 0.8f;
    pose(1, 2) = 0.6f;
    pose(2, 1) = -0.6f;
    pose(2, 2) = 0.8f;
    return light(pose, {1.0f, 0.9f, 0.8f}, {0.1f, 0.2f, 0.3f}, 0.5f, 0.002f, target);
}

// Reads by byte offset, so the tests pin the memory layout and not the member names. The memcpy
// avoids reading the record through a float pointer.
float at(const light_constants& record, std::size_t offset) {
    float value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

TEST(light, writes_the_light_constants_record) {
    light lamp = tilted_light(platform::directx11);
    lamp.fit_to_view(camera_clip_to_world(1.0f, 1.0f, 1.0f, 20.0f, {0, 0, 0}));
    const light_constants record = lamp.constants();
    // Offsets are in bytes. The direction's y and z sit at 4 and 8, the first colour starts at 16
    // and the second ends at 40; the float after each triple fills up its sixteen-byte row.
    EXPECT_FLOAT_EQ(at(record, 4), 0.6f);
    EXPECT_FLOAT_EQ(at(record, 8), 0.8f);
    EXPECT_EQ(at(record, 12), 0.0f);
    EXPECT_EQ(at(record, 16), 1.0f);
    EXPECT_EQ(at(record, 28), 0.002f);
    EXPECT_EQ(at(record, 40), 0.3f);
    EXPECT_EQ(at(record, 44), 0.5f);
    EXPECT_EQ(at(record, 48), lamp.world_to_light_texture()(0, 0));
    // The first matrix takes 64 bytes from 48, so the second starts at 112. Element (0, 3) is
    // expected as its fourth float, which means row-by-row storage on Direct3D.
    EXPECT_EQ(at(record, 112 + 4 * 3), lamp.world_to_light_view_clip()(0, 3));
}

// A zero z axis would be kept as the direction, but such a pose has no inverse: the light
// is refused before.
TEST(light, takes_the_z_axis_and_drops_the_translation) {
    math::matrix4 pose = math::matrix4::identity();
    pose(2, 2) = 0.0f;
    pose(2, 1) = 1.0f;
    pose(1, 2) = -1.0f;
    pose(1, 1) = 0.0f;
    pose(0, 3) = 5.0f;
    const light moved(pose, {}, {}, 1.0f, 0.0f, platform::directx11);
    // Column 2 of this pose is (0, -1, 0). The 5 in column 3 must show neither here nor in the
    // inverse.
    EXPECT_EQ(moved.direction(), (vector3{0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(moved.world_to_light()(0, 3), 0.0f);
    math::matrix4 flat = math::matrix4::identity();
    // A column of zeros makes the matrix singular, whatever the other columns hold.
    flat(0, 2) = flat(1, 2) = flat(2, 2) = 0.0f;
    flat(2, 0) = 1.0f;
    flat(0, 0) = 0.0f;
    flat(1, 1) = 1.0f;
    EXPECT_THROW(light(flat, {}, {}, 1.0f, 0.0f, platform::directx11), math::matrix_not_invertible);
}

TEST(light, refuses_a_pose_it_cannot_invert) {
    try {
        light(math::matrix4{}, {}, {}, 1.0f, 0.0f, platform::directx11);
        FAIL() << "no error";
    } catch (const math::matrix_not_invertible& error) {
        EXPECT_STREQ(error.what(), "Couldn't invert light local_to_world matrix.");
    }
}

TEST(light_sphere, holds_the_far_corners_when_its_centre_is_clamped) {
    // 90 degrees vertically at 16:9, near 0.1, far 100: the centre is clamped to the far
    // centre, where the far corners lie twice as far out as the near ones.
    const math::matrix4 clip_to_world =
        camera_clip_to_world(1.5707964f, 16.0f / 9.0f, 0.1f, 100.0f, {0, 0, 0});
    const light_sphere sphere = view_sphere(clip_to_world);
    const vector3 far_centre = clip_point(clip_to_world, 0, 0, 1);
    EXPECT_NEAR(sphere.centre[2], far_centre[2], 1e-3f);
    // The far plane reaches 100 up and 177.8 sideways from its centre, so its corners lie sqrt(100
    // * 100 + 177.8 * 177.8) = 204 away. The rest is a small margin.
    EXPECT_NEAR(sphere.radius, 204.0f + 0.15f, 0.1f);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            // With this projection z = 0 is not the near plane: it lies 2 * 0.1 * 100 / 100.1 =
            // 0.2 in front of the camera.
            for (const float z : {0.0f, 1.0f}) {
                EXPECT_LE(length(clip_point(clip_to_world, x, y, z) - sphere.centre), sphere.radius)
                    << x << " " << y << " " << z;
            }
        }
    }
    // 40 degrees at aspect 1 (near 1, far 20) is not clamped.
    const light_sphere narrow = view_sphere(camera_clip_to_world(0.6981317f, 1.0f, 1.0f, 20.0f, {}));
    // The camera sits at the origin and looks along -z, so the absolute z is the distance from it;
    // an unclamped centre stays short of the far plane.
    EXPECT_LT(std::abs(narrow.centre[2]), std::abs(clip_point(camera_clip_to_world(0.6981317f, 1.0f, 1.0f, 20.0f, {}), 0, 0, 1)[2]));
}

TEST(light, snaps_the_world_origin_to_a_texel_corner) {
    light lamp = tilted_light(platform::directx11);
    const auto origin_texels = [&](const vector3& camera) {
        lamp.fit_to_view(camera_clip_to_world(1.0f, 1.0f, 1.0f, 20.0f, camera));
        // Column 3 is where the world origin lands in light clip space. One clip unit is 1024
        // texels, so a whole number after scaling is a texel corner.
        const math::matrix4& clip = lamp.world_to_light_view_clip();
        return std::pair{clip(0, 3) * 1024.0f, clip(1, 3) * 1024.0f};
    };
    const auto [x, y] = origin_texels({0.3f, 0.2f, 0.1f});
    EXPECT_NEAR(x, std::round(x), 2e-3f);
    EXPECT_NEAR(y, std::round(y), 2e-3f);
    // A move well below a texel (radius / 1024) keeps the snapped origin.
    const auto [x2, y2] = origin_texels({0.3f + 0.001f, 0.2f, 0.1f});
    // The far corners lie 20 * tan(0.5) * sqrt(2) = 15.5 from the view axis, so a texel spans at
    // least about 0.015 world units, and the 0.001 move is under a tenth of that.
    EXPECT_NEAR(x2, x, 2e-3f);
    EXPECT_NEAR(y2, y, 2e-3f);
}

TEST(light, matrices_follow_the_platform) {
    const math::matrix4 clip_to_world = camera_clip_to_world(1.0f, 1.0f, 1.0f, 20.0f, {1, 2, 3});
    light direct3d = tilted_light(platform::directx11);
    light vulkan = tilted_light(platform::vulkan);
    light plain = tilted_light(platform::plain_glsl);
    // Pose and view are the same for the three lights, so differences between their matrices come
    // from the platform alone.
    for (light* lamp : {&direct3d, &vulkan, &plain}) lamp->fit_to_view(clip_to_world);
    const math::matrix4 d = direct3d.world_to_light_view_clip();
    // The Vulkan and plain GLSL matrices are stored transposed; turning them back lets element (r,
    // c) mean the same in each comparison.
    const math::matrix4 v = math::transpose(vulkan.world_to_light_view_clip());
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(v(0, c), d(0, c), 1e-5f);
        EXPECT_NEAR(v(1, c), -d(1, c), 1e-5f) << "Vulkan's y points down";
        EXPECT_NEAR(v(2, c), d(2, c), 1e-5f);
    }
    // Texture matrices: x and y to 0..1 (y flipped for Direct3D); plain GLSL also takes
    // depth from -1..1 to 0..1.
    const math::matrix4 dt = direct3d.world_to_light_texture();
    const math::matrix4 pt = math::transpose(plain.world_to_light_texture());
    const math::matrix4 pc = math::transpose(plain.world_to_light_view_clip());
    for (int c = 0; c < 4; ++c) {
        // Row 3 yields clip w, so half of it is the offset: y = 1 maps to 0 and y = -1 maps to 1.
        EXPECT_NEAR(dt(1, c), -0.5f * d(1, c) + 0.5f * d(3, c), 1e-5f);
        EXPECT_NEAR(dt(2, c), d(2, c), 1e-5f);
        EXPECT_NEAR(pt(2, c), 0.5f * pc(2, c) + 0.5f * pc(3, c), 1e-5f);
    }
}

class light_collection_on_fake : public ::testing::Test {
protected:
    // Static, because it runs in the initialiser of the device member, before the fixture is fully
    // constructed.
    static graphics::testing::recording_device_options passes_recorded() {
        graphics::testing::recording_device_options options;
        options.record_render_passes = true;
        return options;
    }

    graphics::testing::recording_device device{passes_recorded()};
};

TEST_F(light_collection_on_fake, needs_a_light) {
    testing::render_services services(device, platform::directx11, 1, 2);
    testing::test_scene_options options;
    options.light_count = 0;
    try {
        testing::build_test_scene(device, services, options);
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_STREQ(error.what(), "At least one light is required");
    }
}

TEST_F(light_collection_on_fake, two_lights_draw_into_two_slices) {
    testing::render_services services(device, platform::directx11, 1, 2);
    testing::test_scene_options options;
    options.light_count = 2;
    const auto made = testing::build_test_scene(device, services, options);
    scene& drawn = *made.drawn;
    EXPECT_EQ(device.log.named("create_depth_stencil_view").size(), 2u);
    drawn.create_update_tasks();
    // Cleared so that the tables counted below come from prerecord alone.
    device.log.clear();
    drawn.lights().prerecord(drawn);
    const auto tables = device.log.named("create_parameter_binding_table");
    ASSERT_EQ(tables.size(), 2u);
    // The first argument is one entry per pairing of light and item. Three characters hold a
    // two-digit number and a space, so the comparison only works for scenes of 5 to 49 items.
    EXPECT_EQ(tables[0].arguments.substr(0, 3), std::to_string(2 * drawn.item_count()) + " ");
    auto& immediate = static_cast<graphics::testing::recording_context&>(*device.immediate_context());
    drawn.update(immediate, 0.0f, 0, 1);
    // The update records on the same context; dropping its calls leaves just those of the depth
    // pass.
    immediate.log.clear();
    drawn.lights().record_depth_pass(immediate);
    EXPECT_EQ(immediate.draw_count, 2u * 6u);
    EXPECT_EQ(immediate.log.named("clear_depth_stencil_view").size(), 2u);
    EXPECT_EQ(immediate.log.named("begin_render_pass").size(), 2u);
    // The transition has to follow both passes, once the depth slices have been written.
    EXPECT_EQ(immediate.log.calls().back().name, "transition_for_binding");
}

} // namespace
} // namespace vyre::graphics::rendering
