/*
 * Checks textures, view caches, the texture pool and the default sampler against devices that log
 * calls instead of driving a GPU. The tests act on an object, often let it go out of scope, and
 * then compare the logged calls and the memory statistics with what its life should have caused.
 * One device serves each fixture test, so its log has to be cleared wherever earlier calls would
 * blur the count. Lifetimes matter throughout: the pool treats a texture as free once no caller
 * holds its shared pointer, which is why several tests keep just a raw address or a copied handle
 * text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_pool.h"
#include "tests/engine/graphics/texture_test_device.h"

namespace vyre::graphics {
namespace {

using ::testing::ElementsAre;
using testing::call_log;
using testing::recorded_call;
using testing::recording_device;
using testing::recording_device_options;
using testing::text;
using testing::texture_test_device;

// {w, h, depth, mips, array, format, samples, quality, usage, bind, misc}
texture_desc make_desc(std::uint32_t w, std::uint32_t h, std::uint32_t format,
                       std::uint32_t bind) {
    // Depth is 0 here while the swap chain description further down uses 1, and the log prints the
    // field as given. A 2 by 2 texture of format 28 with bind flag 8 is logged as "2 2 0 1 1 28 1
    // 0 0 8 0".
    return {w, h, 0, 1, 1, format, 1, 0, resource_usage::default_usage, bind, 0};
}

// Format 28 takes four bytes per texel, so this texture counts as 2 * 2 * 4 = 16 bytes.
const texture_desc small_shader_texture = make_desc(2, 2, 28, bind_flags::shader_resource);
// 0x28 is 0x08 | 0x20, shader resource plus render target, so both kinds of view can be made from
// it.
const texture_desc colour_target = make_desc(640, 360, 28, 0x28);
// Shares its size with colour_target but not its format or bind flags. The pool tests rely on that
// to change the description without changing the size.
const texture_desc depth_target = make_desc(640, 360, 55, 0x40);

class texture_objects : public ::testing::Test {
protected:
    // Drops anything logged while the device was built, so a test can compare the whole log from
    // an empty start.
    void SetUp() override { device.log.clear(); }

    // Returns the record by value: call it again after each change, since an earlier result
    // doesn't follow the statistics.
    resource_memory_record type_3() {
        return device.memory_statistics().record(resource_type::texture_2d);
    }

    texture_test_device device;
};

TEST_F(texture_objects, construction_creates_once_and_counts_its_size) {
    const std::uint32_t texels[4] = {1, 2, 3, 4};
    // 8 bytes make one row of two texels, 16 the whole image.
    const subresource_data data{texels, 8, 16};
    {
        const texture made(device, small_shader_texture, &data);
        // The entry holds the description's fields in order, then "data" because initial contents
        // were passed, then the handle that came back.
        EXPECT_EQ(device.log.calls(),
                  (std::vector<recorded_call>{{"create_texture", "2 2 0 1 1 28 1 0 0 8 0 data -> " +
                                                                     text(made.native())}}));
        EXPECT_EQ(made.desc(), small_shader_texture);
        EXPECT_EQ(type_3().current_bytes, 16u);
        EXPECT_EQ(type_3().count, 1u);
    }
    EXPECT_EQ(type_3().current_bytes, 0u);
    EXPECT_EQ(type_3().count, 0u);
    // The peak outlives the texture, while the current figures return to zero.
    EXPECT_EQ(type_3().peak_bytes, 16u);
}

TEST_F(texture_objects, a_wrap_creates_nothing_and_destroys_what_it_was_given) {
    // Taking a handle this way logs nothing, so the empty log checked below proves that wrapping
    // made no create call.
    const native_texture native{device.next_handle()};
    const texture_desc swap_chain_buffer{1280, 720, 1, 1, 1, 28, 1, 0,
                                         resource_usage::default_usage, 0x20, 0};
    {
        const texture wrapped(device, native, swap_chain_buffer);
        EXPECT_TRUE(device.log.calls().empty());
        EXPECT_EQ(wrapped.native(), native);
        // A wrapped texture is counted like a created one: 1280 * 720 * 4 = 3686400 bytes.
        EXPECT_EQ(type_3().current_bytes, 1280u * 720 * 4);
    }
    // Wrapping takes ownership, so whoever passes a handle in must not destroy it as well.
    EXPECT_EQ(device.log.calls(), (std::vector<recorded_call>{{"destroy_texture", text(native)}}));
    EXPECT_EQ(type_3().current_bytes, 0u);
}

TEST_F(texture_objects, a_null_texture_throws_and_counts_nothing) {
    device.fail_textures = true;
    EXPECT_THROW(texture(device, small_shader_texture, nullptr), graphics_error);
    EXPECT_EQ(type_3().count, 0u);
    // A peak of zero shows that nothing was counted and then taken back; the handle has to be
    // checked before the statistics are touched.
    EXPECT_EQ(type_3().peak_bytes, 0u);
    // No destroy call follows, as there is no handle to give back.
    EXPECT_THAT(device.log.names(), ElementsAre("create_texture"));
}

TEST_F(texture_objects, views_are_made_once_on_first_use_and_go_before_the_texture) {
    // Held by pointer so that reset() can end its life in mid-test, with the handles still at hand
    // for comparison.
    auto made = std::make_shared<texture>(device, colour_target, nullptr);
    const std::string native = text(made->native());
    device.log.clear();
    const native_render_target_view rtv = made->render_target_view();
    EXPECT_EQ(made->render_target_view(), rtv);
    const native_shader_resource_view srv = made->shader_resource_view();
    EXPECT_EQ(made->shader_resource_view(), srv);
    made.reset();
    // Each view appears once although it was asked for twice. Destruction runs backwards: the
    // later shader view goes first, then the render target view, and the texture they refer to
    // goes last.
    EXPECT_EQ(device.log.calls(),
              (std::vector<recorded_call>{
                  {"create_render_target_view", native + " - -> " + text(rtv)},
                  {"create_shader_resource_view", native + " - -> " + text(srv)},
                  {"destroy_view", text(srv)},
                  {"destroy_view", text(rtv)},
                  {"destroy_texture", native}}));
}

TEST_F(texture_objects, no_view_is_made_unless_asked) {
    { const texture made(device, colour_target, nullptr); }
    EXPECT_THAT(device.log.names(), ElementsAre("create_texture", "destroy_texture"));
}

TEST_F(texture_objects, a_buffer_view_cache_keeps_its_defaults_too) {
    const native_resource buffer{device.next_handle()};
    {
        resource_view_cache views(device, buffer);
        // The cache owns its views but not the resource. The log therefore ends with the view's
        // destruction and shows none for the buffer.
        EXPECT_EQ(views.shader_resource_view(), views.shader_resource_view());
    }
    EXPECT_THAT(device.log.names(), ElementsAre("create_shader_resource_view", "destroy_view"));
}

// ---- pool ------------------------------------------------------------------------------

class texture_pool_acquire : public texture_objects {
protected:
    // Counts the calls logged since the last clear, not since the device was made.
    std::size_t created() const { return device.log.named("create_texture").size(); }
    std::size_t destroyed() const { return device.log.named("destroy_texture").size(); }

    graphics::texture_pool& pool() { return device.resource_factory()->texture_pool(); }
};

TEST_F(texture_pool_acquire, a_held_texture_is_not_handed_out_again) {
    // Both results stay held, so the second request can't be met from the first texture even
    // though the descriptions are equal.
    const auto first = pool().acquire(colour_target);
    const auto second = pool().acquire(colour_target);
    EXPECT_NE(first, second);
    EXPECT_EQ(created(), 2u);
}

TEST_F(texture_pool_acquire, a_released_texture_comes_back_without_creating) {
    auto first = pool().acquire(colour_target);
    // A raw address, because a second shared pointer would keep the texture in use and stop the
    // pool from handing it out.
    const texture* address = first.get();
    first.reset();
    const auto again = pool().acquire(colour_target);
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(created(), 1u);
    EXPECT_EQ(destroyed(), 0u);
}

TEST_F(texture_pool_acquire, another_description_of_the_same_size_keeps_the_free_one) {
    // The temporary shared pointer ends with this statement, so the texture is free at once. The
    // pool still owns it, which keeps the address meaningful for the comparison below.
    const texture* colour = pool().acquire(colour_target).get();
    const auto depth = pool().acquire(depth_target);
    EXPECT_EQ(depth->desc().format, 55u);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(pool().acquire(colour_target).get(), colour);
    EXPECT_EQ(created(), 2u);
}

TEST_F(texture_pool_acquire, another_size_frees_the_free_textures_of_the_old_one) {
    const auto held = pool().acquire(colour_target);
    // Neither result is kept, so both textures are free after their statements. The colour request
    // makes a new texture because the first one is still held.
    pool().acquire(depth_target);
    pool().acquire(colour_target);
    device.log.clear();
    const auto resized = pool().acquire(make_desc(800, 600, 28, 0x28));
    EXPECT_EQ(destroyed(), 2u);  // the free depth and colour targets, not the held one
    EXPECT_EQ(created(), 1u);
    EXPECT_EQ(resized->desc().width, 800u);
    EXPECT_NE(held, resized);
}

TEST(texture_pool_teardown, destroying_the_factory_destroys_the_pooled_textures) {
    // Declared outside the block so that it outlives the device and can still be read after the
    // device is gone.
    call_log teardown;
    std::string native;
    {
        recording_device device(recording_device_options{.teardown_log = &teardown});
        // Keeps the handle as text, since the texture itself dies with the factory.
        native = text(device.resource_factory()->texture_pool().acquire(colour_target)->native());
    }
    EXPECT_EQ(teardown.named("destroy_texture"),
              (std::vector<recorded_call>{{"destroy_texture", native}}));
}

// ---- default sampler -------------------------------------------------------------------

TEST(default_sampler, is_the_clamped_linear_preset_shared_through_the_cache) {
    recording_device device;
    resource_factory& factory = *device.resource_factory();
    const auto sampler = factory.default_sampler();
    // Spells the preset out independently of the engine. Fields not set here keep the defaults of
    // sampler_desc, so the preset has to agree on those too.
    sampler_desc expected = [&] {
        sampler_desc desc;
        desc.filter = 0x14;
        desc.address_u = desc.address_v = desc.address_w = texture_address_mode::clamp;
        desc.max_anisotropy = 16;
        desc.min_lod = -1000.0f;
        desc.max_lod = 1000.0f;
        return desc;
    }();
    // An equal description must lead to the very same sampler, whether it is asked for by value or
    // as the default.
    EXPECT_EQ(factory.get_sampler(expected), sampler);
    EXPECT_EQ(factory.default_sampler(), sampler);
}

} // namespace
} // namespace vyre::graphics
