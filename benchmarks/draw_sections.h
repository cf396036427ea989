#pragma once
// What the draw benchmarks of every back-end draw with alike: one quad, a texture
// description, and per draw its own constants in the constant ring with the collection that
// binds them beside the texture, so that their figures compare the back-ends, not the setup.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/globals.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace vyre::benchmarks {

inline graphics::texture_desc texture_of(std::uint32_t size, std::uint32_t format, std::uint32_t bind) {
    graphics::texture_desc desc;
    desc.width = desc.height = size;
    desc.depth = desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = format;
    desc.bind_flags = bind;
    return desc;
}

// The HLSL back-ends' shaders: the quad placed by the draw's rect, the texture tinted.
inline constexpr const char* hlsl_vertex_text =
    "cbuffer GeometryConstants : register(b0) { float4 rect; float4 tint; };\n"
    "struct Output { float4 position : SV_Position; float2 texcoord : TexCoord; };\n"
    "Output VS(float2 position : Position)\n"
    "{\n"
    "    Output o;\n"
    "    o.position = float4(rect.xy + position * rect.zw, 0.0, 1.0);\n"
    "    o.texcoord = position;\n"
    "    return o;\n"
    "}\n";
inline constexpr const char* hlsl_pixel_text =
    "cbuffer GeometryConstants : register(b0) { float4 rect; float4 tint; };\n"
    "Texture2D Texture : register(t0);\n"
    "SamplerState TextureSampler : register(s0);\n"
    "float4 PS(float4 position : SV_Position, float2 texcoord : TexCoord) : SV_Target0\n"
    "{\n"
    "    return Texture.SampleLevel(TextureSampler, texcoord, 0) * tint;\n"
    "}\n";

// The unit quad as two triangles, immutable: the caller destroys both buffers.
struct quad_buffers {
    graphics::native_buffer vertices;
    graphics::native_buffer indices;
};

inline quad_buffers create_quad(graphics::device& device) {
    using namespace graphics;
    const float vertices[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const subresource_data vertex_data{vertices, 0, 0};
    const subresource_data index_data{indices, 0, 0};
    return {device.create_buffer({sizeof vertices, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0},
                                 &vertex_data),
            device.create_buffer({sizeof indices, resource_usage::immutable, bind_flags::index_buffer, 0, 0},
                                 &index_data)};
}

// Its one stream: a float2 position.
inline graphics::input_layout_desc quad_layout() {
    graphics::input_layout_desc layout;
    graphics::input_element_desc position;
    position.semantic_name = "POSITION";
    position.format = 16;
    layout.elements = {position};
    layout.stream_count = 1;
    layout.strides[0] = 8;
    return layout;
}

// The ring is written once, in setup: a draw's constants never change while it is measured.
// Destroy it before the device and after every program and table made from the collections.
struct draw_sections {
    // A non-zero kind is added beside its input, for the back-ends whose bindings read it.
    draw_sections(const globals& registry, graphics::device& device, graphics::native_shader_resource_view texture,
                  int count, std::uint64_t constant_kind = 0, std::uint64_t texture_kind = 0)
        : ring(std::make_unique<graphics::constant_buffer_ring>(registry, device,
                                                                static_cast<std::uint32_t>(count) * 256)) {
        using namespace graphics;
        device_context& immediate = *device.immediate_context();
        ring->map_current(immediate);
        const std::shared_ptr<sampler> clamp = device.resource_factory()->default_sampler();
        for (int i = 0; i < count; ++i) {
            sections.push_back(std::make_unique<constant_stream_section>(device, *ring, 32));
            const float constants[8] = {-1.0f + (i % 32) / 16.0f, -1.0f + (i / 32 % 32) / 16.0f, 0.05f, 0.05f,
                                        1, 1, 1, 1};
            std::memcpy(sections.back()->map(immediate), constants, sizeof constants);
            shader_input_source_collection_builder builder;
            builder.add_constant_buffer(0, sections.back().get());
            if (constant_kind != 0) builder.add_constant_buffer_kind(0, constant_kind);
            builder.add_texture(0, texture, clamp.get());
            if (texture_kind != 0) builder.add_texture_kind(0, texture_kind);
            collections.push_back(builder.build());
        }
        ring->unmap_and_advance();
    }

    // On the back-end's own device type, so a measured bind costs what the engine's does.
    template <typename Device>
    void bind(Device& device, graphics::native_parameter_binding_table table, graphics::native_shading_program program,
              int i) const {
        const graphics::shader_input_source_collection* list[] = {collections[static_cast<std::size_t>(i)].get()};
        device.bind_parameters(table, list, program, i);
    }

    std::unique_ptr<graphics::constant_buffer_ring> ring;
    std::vector<std::unique_ptr<graphics::constant_stream_section>> sections;
    std::vector<std::unique_ptr<graphics::shader_input_source_collection>> collections;
};

inline void set_per_draw_counter(benchmark::State& state, int draws) {
    state.SetItemsProcessed(state.iterations() * draws);
    // Seconds per draw, printed with its SI prefix (ns). Threads' counts add up, so with
    // several threads it is the time per draw of all their draws together.
    state.counters["per_draw"] = benchmark::Counter(static_cast<double>(state.iterations()) * draws,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace vyre::benchmarks
