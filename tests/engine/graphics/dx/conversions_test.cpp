// The description tables, without a device.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/graphics/dx/dx_conversions.h"
#include "engine/graphics/dx/dx_error.h"

namespace vyre::graphics::dx {
namespace {

TEST(dx_conversions, the_filter_low_byte_is_native_and_bit_8_lowers_the_max_lod) {
    const struct {
        std::uint32_t engine;
        win32::UINT native;
        float max_lod;
    } cases[] = {{21, 0x15, 1000.0f}, {256, 0x00, 999.0f}, {276, 0x14, 999.0f}, {404, 0x94, 999.0f}};
    for (const auto& c : cases) {
        sampler_desc desc;
        desc.filter = c.engine;
        desc.max_lod = 1000.0f;
        desc.address_u = texture_address_mode::clamp;
        const win32::D3D11_SAMPLER_DESC native = native_sampler_desc(desc);
        EXPECT_EQ(native.Filter, c.native) << c.engine;
        EXPECT_EQ(native.MaxLOD, c.max_lod) << c.engine;
        EXPECT_EQ(native.AddressU, 3u);
    }
}

std::string what_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const dx_error& error) {
        return error.what();
    }
    return "";
}

TEST(dx_conversions, switches_are_on_at_zero_and_unknown_modes_throw) {
    EXPECT_EQ(native_switch(0), win32::TRUE);
    EXPECT_EQ(native_switch(1), win32::FALSE);
    rasterizer_desc wireframe;
    wireframe.fill_mode = fill_mode::wireframe;
    wireframe.cull_mode = cull_mode::none;
    wireframe.scissor = switch_on;
    const win32::D3D11_RASTERIZER_DESC1 native = native_rasterizer_desc1(wireframe);
    EXPECT_EQ(native.FillMode, win32::D3D11_FILL_WIREFRAME);
    EXPECT_EQ(native.CullMode, win32::D3D11_CULL_NONE);
    EXPECT_EQ(native.ScissorEnable, win32::TRUE);
    EXPECT_EQ(native.DepthClipEnable, win32::TRUE);

    rasterizer_desc fill;
    fill.fill_mode = static_cast<fill_mode>(2);
    EXPECT_NE(what_of([&] { native_rasterizer_desc1(fill); }).find("Unknown fill mode."), std::string::npos);
    rasterizer_desc cull;
    cull.cull_mode = static_cast<cull_mode>(3);
    EXPECT_NE(what_of([&] { native_rasterizer_desc(cull); }).find("Unknown cull mode."), std::string::npos);
    depth_stencil_desc depth;
    depth.depth_write_mode = static_cast<depth_write_mode>(2);
    EXPECT_NE(what_of([&] { native_depth_stencil_desc(depth); }).find("Unknown depth write mode."),
              std::string::npos);
    depth.depth_write_mode = depth_write_mode::no_write;
    EXPECT_EQ(native_depth_stencil_desc(depth).DepthWriteMask, win32::D3D11_DEPTH_WRITE_MASK_ZERO);
}

TEST(dx_conversions, blend_targets_keep_their_factors_with_logic_off) {
    blend_desc desc;
    desc.render_targets[0].blend = switch_on;
    desc.render_targets[0].source_blend = blend_factor::source_alpha;
    desc.render_targets[0].destination_blend = blend_factor::inverse_source_alpha;
    const win32::D3D11_BLEND_DESC1 one = native_blend_desc1(desc);
    EXPECT_EQ(one.RenderTarget[0].BlendEnable, win32::TRUE);
    EXPECT_EQ(one.RenderTarget[0].SrcBlend, 5u);
    EXPECT_EQ(one.RenderTarget[0].LogicOpEnable, win32::FALSE);
    EXPECT_EQ(one.RenderTarget[0].LogicOp, win32::D3D11_LOGIC_OP_NOOP);
    EXPECT_EQ(one.RenderTarget[1].BlendEnable, win32::FALSE);
    EXPECT_EQ(native_blend_desc(desc).RenderTarget[0].DestBlend, 6u);
}

TEST(dx_conversions, views_take_their_dimension_and_resolve_view_all) {
    shader_resource_view_desc shadow;
    shadow.format = 56;
    shadow.dimension = view_dimension::texture_2d_array;
    shadow.mip_levels = view_all;
    shadow.first_array_slice = 1;
    shadow.array_size = view_all;
    const auto srv = native_view_desc(shadow, {3, 4});
    EXPECT_EQ(srv.ViewDimension, win32::D3D_SRV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(srv.Texture2DArray.MipLevels, 3u);
    EXPECT_EQ(srv.Texture2DArray.FirstArraySlice, 1u);
    EXPECT_EQ(srv.Texture2DArray.ArraySize, 3u);

    const struct {
        std::uint32_t engine;
        win32::UINT depth;
        win32::UINT target;
        win32::UINT resource;
    } dimensions[] = {{4, 3, 4, 4}, {5, 4, 5, 5}, {6, 5, 6, 6}, {7, 6, 7, 7}, {8, 0, 8, 8},
                      {9, 0, 0, 9}, {10, 0, 0, 10}, {11, 0, 0, 1}, {12, 0, 0, 11}, {13, 0, 0, 0}};
    for (const auto& d : dimensions) {
        depth_stencil_view_desc dsv;
        dsv.dimension = d.engine;
        render_target_view_desc rtv;
        rtv.dimension = d.engine;
        shader_resource_view_desc view;
        view.dimension = d.engine;
        EXPECT_EQ(native_view_desc(dsv, {}).ViewDimension, d.depth) << d.engine;
        EXPECT_EQ(native_view_desc(rtv, {}).ViewDimension, d.target) << d.engine;
        EXPECT_EQ(native_view_desc(view, {}).ViewDimension, d.resource) << d.engine;
    }
    shader_resource_view_desc raw;
    raw.dimension = view_dimension::raw_buffer;
    EXPECT_EQ(native_view_desc(raw, {}).BufferEx.Flags, win32::D3D11_BUFFEREX_SRV_FLAG_RAW);
}

TEST(dx_conversions, usages_map_both_ways) {
    const struct {
        resource_usage engine;
        win32::D3D11_USAGE usage;
        win32::UINT access;
    } usages[] = {{resource_usage::default_usage, 0, 0},
                  {resource_usage::immutable, 1, 0},
                  {resource_usage::dynamic, 2, 0x10000},
                  {resource_usage::staging_read, 3, 0x20000},
                  {resource_usage::staging_read_write, 3, 0x30000}};
    for (const auto& u : usages) {
        EXPECT_EQ(native_usage(u.engine), u.usage);
        EXPECT_EQ(native_cpu_access_flags(u.engine), u.access);
        EXPECT_EQ(native_to_resource_usage(u.usage, u.access), u.engine);
    }
    const std::string read = what_of([] { native_to_resource_usage(win32::D3D11_USAGE_DEFAULT, 0x20000); });
    EXPECT_NE(read.find("usage == D3D11_USAGE_STAGING"), std::string::npos) << read;
    const std::string write = what_of([] { native_to_resource_usage(win32::D3D11_USAGE_STAGING, 0x10000); });
    EXPECT_NE(write.find("usage == D3D11_USAGE_DYNAMIC"), std::string::npos) << write;
    EXPECT_NE(what_of([] { native_usage(static_cast<resource_usage>(9)); }).find("Invalid resource usage"),
              std::string::npos);

    texture_desc texture;
    texture.usage = resource_usage::staging_read_write;
    EXPECT_EQ(native_texture_desc(texture).Usage, win32::D3D11_USAGE_STAGING);
    EXPECT_EQ(native_texture_desc(texture).CPUAccessFlags, 0x30000u);
}

} // namespace
} // namespace vyre::graphics::dx
