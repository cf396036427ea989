/*
 * Checks the translation of engine descriptions into D3D12 structures as plain values, without
 * making a device. Each test fills a description, passes it through a conversion function and
 * compares single fields, so a wrong constant shows up by name. The cases lean towards places
 * where the two sides differ: filter bits, view dimensions, "all" counts and rounding. The last
 * two tests cover the values the feature level reports and the way an input layout refers to its
 * description.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/dx12/dx12_conversions.h"
#include "engine/graphics/dx12/dx12_feature_level.h"
#include "engine/graphics/dx12/dx12_input_layout.h"

namespace vyre::graphics::dx12 {
namespace {

using namespace win32;

// Fixes everything but the filter and the comparison, so differences between results come from
// those two. The LOD range of -1000 to 1000 is what the MaxLOD checks start from.
sampler_desc preset(std::uint32_t filter, comparison_function comparison) {
    sampler_desc desc;
    desc.filter = filter;
    desc.address_u = desc.address_v = desc.address_w = texture_address_mode::clamp;
    desc.max_anisotropy = 16;
    desc.comparison = comparison;
    desc.min_lod = -1000.0f;
    desc.max_lod = 1000.0f;
    return desc;
}

TEST(dx12_conversions, the_shadow_sampler_keeps_its_comparison_filter) {
    const D3D12_SAMPLER_DESC native = translate_sampler(preset(404, comparison_function::less_equal));
    // 404 is 0x194, and its low byte is 0x94. D3D12 keeps the reduction type in bits 7 and 8: 0x94
    // gives 1, comparison, while the untouched 0x194 would give 3, maximum.
    EXPECT_EQ(native.Filter, 0x94u);
    EXPECT_EQ(D3D12_DECODE_FILTER_REDUCTION(native.Filter), D3D12_FILTER_REDUCTION_TYPE_COMPARISON);
    EXPECT_EQ(native.AddressU, 3u);
    EXPECT_EQ(native.AddressV, 3u);
    EXPECT_EQ(native.AddressW, 3u);
    EXPECT_EQ(native.MipLODBias, 0.0f);
    EXPECT_EQ(native.MaxAnisotropy, 16u);
    EXPECT_EQ(native.ComparisonFunc, 4u);
    EXPECT_EQ(native.BorderColor[0], 0.0f);
    EXPECT_EQ(native.MinLOD, -1000.0f);
    // One less than the 1000 passed in, which is how filters with bit 8 set come out.
    EXPECT_EQ(native.MaxLOD, 999.0f);
}

TEST(dx12_conversions, the_engine_bit_8_never_reaches_the_reduction_field) {
    // The first four have bit 8 set and lose it, as 276 becomes 20 and 384 becomes 128, with
    // MaxLOD lowered to 999. 20 and 21 lack it and pass unchanged with 1000.
    for (const std::uint32_t filter : {256u, 276u, 384u, 404u, 20u, 21u}) {
        const D3D12_SAMPLER_DESC native = translate_sampler(preset(filter, comparison_function::never));
        EXPECT_EQ(native.Filter, filter & 0xFF) << filter;
        EXPECT_EQ(native.MaxLOD, filter >= 256 ? 999.0f : 1000.0f) << filter;
    }
}

TEST(dx12_conversions, view_descriptions_resolve_view_all) {
    // Four slices and 7 mips, so the two counts that view_all resolves to cannot be confused. The
    // resource format differs from those of the views, which shows that a view keeps its own.
    D3D12_RESOURCE_DESC resource{D3D12_RESOURCE_DIMENSION_TEXTURE2D, 0, 64, 64, 4, 7, 53, {1, 0}, 0, 2};
    const D3D12_DEPTH_STENCIL_VIEW_DESC slice = depth_stencil_view({55, view_dimension::texture_2d_array, 0, 0, 2, 1}, resource);
    EXPECT_EQ(slice.ViewDimension, D3D12_DSV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(slice.Texture2DArray.FirstArraySlice, 2u);
    EXPECT_EQ(slice.Texture2DArray.ArraySize, 1u);
    shader_resource_view_desc shadow;
    shadow.format = 56;
    shadow.dimension = view_dimension::texture_2d_array;
    shadow.mip_levels = view_all;
    shadow.array_size = view_all;
    const D3D12_SHADER_RESOURCE_VIEW_DESC view = shader_resource_view(shadow, resource);
    EXPECT_EQ(view.Format, 56u);
    EXPECT_EQ(view.ViewDimension, D3D12_SRV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(view.Shader4ComponentMapping, D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING);
    EXPECT_EQ(view.Texture2DArray.MipLevels, 7u);
    EXPECT_EQ(view.Texture2DArray.ArraySize, 4u);
    const D3D12_RENDER_TARGET_VIEW_DESC target = render_target_view({28, view_dimension::texture_2d, 1, 0, 0}, resource);
    EXPECT_EQ(target.ViewDimension, D3D12_RTV_DIMENSION_TEXTURE2D);
    EXPECT_EQ(target.Texture2D.MipSlice, 1u);
}

TEST(dx12_conversions, view_dimension_tables) {
    const D3D12_RESOURCE_DESC resource{D3D12_RESOURCE_DIMENSION_TEXTURE2D, 0, 8, 8, 6, 1, 28, {1, 0}, 0, 0};
    const struct {
        std::uint32_t engine;
        UINT render_target;
        UINT depth_stencil;
        UINT shader_resource;
    } cases[] = {{4, 4, 3, 4}, {5, 5, 4, 5}, {6, 6, 5, 6}, {7, 7, 6, 7}, {8, 8, 0, 8},
                 {9, 0, 0, 9}, {10, 0, 0, 10}, {11, 0, 0, 1}, {12, 0, 0, 1}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(render_target_view({28, c.engine, 0, 0, 1}, resource).ViewDimension, c.render_target) << c.engine;
        EXPECT_EQ(depth_stencil_view({55, c.engine, 0, 0, 0, 1}, resource).ViewDimension, c.depth_stencil) << c.engine;
        shader_resource_view_desc desc;
        desc.dimension = c.engine;
        EXPECT_EQ(shader_resource_view(desc, resource).ViewDimension, c.shader_resource) << c.engine;
    }
}

TEST(dx12_conversions, shader_resource_views_have_no_stray_bytes) {
    const D3D12_RESOURCE_DESC resource{D3D12_RESOURCE_DIMENSION_TEXTURE2D, 0, 8, 8, 1, 1, 28, {1, 0}, 0, 0};
    shader_resource_view_desc desc;
    desc.format = 28;
    desc.dimension = view_dimension::texture_2d;
    desc.mip_levels = 1;
    const D3D12_SHADER_RESOURCE_VIEW_DESC first = shader_resource_view(desc, resource);
    const D3D12_SHADER_RESOURCE_VIEW_DESC second = shader_resource_view(desc, resource);
    // Compares raw bytes, including padding and the union members this dimension does not use, so
    // the structure has to be cleared before it is filled.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

TEST(dx12_conversions, texture_flags_and_clear_values) {
    texture_desc desc;
    desc.width = desc.height = 16;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 28;
    desc.bind_flags = bind_flags::render_target;
    D3D12_RESOURCE_DESC native = texture_resource_desc(desc);
    // D3D12 accepts DENY_SHADER_RESOURCE only together with ALLOW_DEPTH_STENCIL, so a colour
    // target must go without it even when no shader reads it.
    EXPECT_EQ(native.Flags, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) << "no DENY_SHADER_RESOURCE on a colour target";
    EXPECT_EQ(native.Alignment, 0x10000u);
    std::optional<D3D12_CLEAR_VALUE> clear = optimised_clear_value(native);
    // ASSERT and not EXPECT, because the lines below read through the optional.
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->Format, 28u);
    EXPECT_EQ(clear->Color[0], 1.0f);
    EXPECT_EQ(clear->Color[1], 0.953f);
    EXPECT_EQ(clear->Color[2], 0.922f);
    EXPECT_EQ(clear->Color[3], 0.0f);

    desc.format = 53;
    desc.bind_flags = bind_flags::depth_stencil;
    native = texture_resource_desc(desc);
    EXPECT_EQ(native.Flags, D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL | D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE);
    clear = optimised_clear_value(native);
    ASSERT_TRUE(clear);
    // The texture has format 53 but the clear value needs 55, the format its depth view uses.
    EXPECT_EQ(clear->Format, 55u);
    EXPECT_EQ(clear->DepthStencil.Depth, 1.0f);
    EXPECT_EQ(clear->DepthStencil.Stencil, 0u);

    desc.bind_flags = bind_flags::depth_stencil | bind_flags::shader_resource;
    // Once a shader may read the depth texture, the deny flag has to go.
    EXPECT_EQ(texture_resource_desc(desc).Flags, D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL);
    desc.bind_flags = bind_flags::shader_resource;
    desc.sample_count = 4;
    // D3D12 takes a clear value only for render targets and depth buffers, so a texture that is
    // merely sampled has none.
    EXPECT_FALSE(optimised_clear_value(texture_resource_desc(desc)));
    // Four samples raise the alignment from 64 KB to 4 MB.
    EXPECT_EQ(texture_resource_desc(desc).Alignment, 0x400000u);
}

TEST(dx12_conversions, scissors_truncate_and_index_format_0_is_16_bit) {
    // Position and size are added before the cut: 0.5 + 10.7 is 11.2, so right is 11, where
    // cutting each part first would give 10. Likewise 1.5 + 20.2 gives 21.
    const D3D12_RECT scissor = scissor_of({0.5f, 1.5f, 10.7f, 20.2f, 0.0f, 1.0f});
    EXPECT_EQ(scissor.left, 0);
    EXPECT_EQ(scissor.top, 1);
    EXPECT_EQ(scissor.right, 11);
    EXPECT_EQ(scissor.bottom, 21);
    // The offset moves the start forward and shortens the view by as much: 300 - 12 leaves 288
    // bytes, so it still ends with the buffer.
    const D3D12_INDEX_BUFFER_VIEW view = index_buffer_view(0x10000, 300, 12, 0);
    EXPECT_EQ(view.BufferLocation, 0x10000u + 12);
    EXPECT_EQ(view.SizeInBytes, 288u);
    EXPECT_EQ(view.Format, 57u);
    EXPECT_EQ(index_buffer_view(0x10000, 300, 0, 42).Format, 42u);
}

TEST(dx12_feature_level_values, twelve_on_level_11_0_with_shader_model_5) {
    dx12_feature_level level;
    EXPECT_EQ(level.name(), "12.0");
    // The level asked of the device is 11.0, although the name says 12.0.
    EXPECT_EQ(level.native_level(), 0xb000u);
    EXPECT_EQ(level.shader_model_major(), 5);
    EXPECT_EQ(level.shader_model_minor(), 0);
    EXPECT_TRUE(level.supports_constant_buffer_offsets());
    EXPECT_TRUE(level.supports_command_lists());
    EXPECT_FALSE(level.reserved_capability());
    // Any change asked for here is not taken over as such: 87 goes in and 28 is reported.
    level.set_back_buffer_format(87);
    EXPECT_EQ(level.back_buffer_format(), 28u);
}

TEST(dx12_input_layouts, elements_point_into_the_description) {
    input_layout_desc desc;
    input_element_desc position;
    position.semantic_name = "POSITION";
    position.format = 6;
    input_element_desc instance;
    instance.semantic_name = "TEXCOORD";
    instance.semantic_index = 3;
    instance.format = 2;
    instance.input_slot = 1;
    instance.aligned_byte_offset = 16;
    instance.per_instance = 1;
    instance.instance_step_rate = 1;
    desc.elements = {position, instance};
    const dx12_input_layout layout(desc);
    ASSERT_EQ(layout.native().NumElements, 2u);
    // Both sides are char pointers, so this compares addresses and not text. The layout borrows
    // the names, and `desc` with its elements must stay in place as long as the layout is used.
    EXPECT_EQ(layout.elements()[0].SemanticName, desc.elements[0].semantic_name.c_str());
    EXPECT_EQ(layout.elements()[1].InputSlotClass, D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA);
    EXPECT_EQ(layout.elements()[1].InstanceDataStepRate, 1u);
    EXPECT_EQ(layout.elements()[1].SemanticIndex, 3u);
    EXPECT_EQ(layout.elements()[1].AlignedByteOffset, 16u);
    // A description without elements is valid and gives a count of 0.
    EXPECT_EQ(dx12_input_layout(input_layout_desc{}).native().NumElements, 0u);
}

} // namespace
} // namespace vyre::graphics::dx12
