/*
 * Makes a table of opaque random colours and one tiny single-colour texture for each of them.
 */
#include "engine/graphics/rendering/random_colour_textures.h"

#include <random>

#include "engine/core/random_index.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/texture.h"

namespace vyre::graphics::rendering {
namespace {

constexpr std::uint32_t rgba8_unorm = 28;
constexpr std::uint32_t texel_bytes = 4;
constexpr std::uint32_t texture_size = 2;

texture_desc tint_desc() {
    texture_desc desc;
    desc.width = texture_size;
    desc.height = texture_size;
    desc.mip_levels = 1;
    desc.array_size = 1;
    desc.format = rgba8_unorm;
    desc.sample_count = 1;
    desc.bind_flags = bind_flags::shader_resource;
    return desc;
}

} // namespace

random_colour_table make_random_colours() {
    // The fixed seed makes the table repeatable. The draws share one engine, so adding, removing
    // or reordering them changes the colours that follow.
    std::mt19937 engine(5489);
    random_colour_table colours;
    for (rgba8& colour : colours) {
        const int a = math::random_index(engine, 128);
        const int b = math::random_index(engine, 16);
        const int c = math::random_index(engine, 8);
        // Each channel builds on the draws before it, which ties the three together: a = 100, b =
        // 10, c = 5 gives 228, 215, 186. The offsets leave no headroom in the first channel, where
        // a = 127 already gives 255.
        colour = {static_cast<std::uint8_t>(a + 128), static_cast<std::uint8_t>(a + b + 105),
                  static_cast<std::uint8_t>(a + b + c + 71), 255};
    }
    return colours;
}

random_colour_textures create_random_colour_textures(device& owner) {
    const texture_desc desc = tint_desc();
    const random_colour_table colours = make_random_colours();
    random_colour_textures textures;
    for (std::size_t i = 0; i < random_colour_count; ++i) {
        // Four equal texels, so a sample has the same colour wherever it falls.
        const std::array<rgba8, texture_size * texture_size> texels{colours[i], colours[i],
                                                                    colours[i], colours[i]};
        // The row pitch is 2 * 4 = 8 bytes and the whole image 2 * 2 * 4 = 16.
        const subresource_data data{texels.data(), texture_size * texel_bytes,
                                    texture_size * texture_size * texel_bytes};
        textures[i] = std::make_shared<texture>(owner, desc, &data);
    }
    return textures;
}

} // namespace vyre::graphics::rendering
