/*
 * Paints a fixed table of textures texel by texel and writes each as a DDS image with a text
 * descriptor that names it. The table from project_texture_assets drives the work: painter_for
 * picks a colour function by descriptor path, paint runs it over the image, and write_dds stores
 * the result. The colour functions depend on nothing but coordinates and size, so repeated runs
 * give the same texels.
 */
#include "tools/dds_assets.h"

#include <cstddef>
#include <functional>

#include "engine/core/native_file_output_stream.h"
#include "engine/core/utf8.h"
#include "tools/dds_writer.h"
#include "tools/output_file.h"

namespace vyre::tools {

namespace {

struct rgba {
    std::uint8_t r, g, b, a;
};

using painter = std::function<rgba(std::uint32_t x, std::uint32_t y)>;

// Kept dark: shaders add this colour to the lit colour.
rgba random_colour(std::uint32_t x, std::uint32_t y) {
    // Hashes the coordinates with unsigned arithmetic, where overflow wraps by definition. Each
    // channel takes 6 bits from a different byte of the hash, so it lies in 0 to 63; texel (0, 0)
    // hashes to 0 and is black.
    std::uint32_t h = x * 73856093u ^ y * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return {static_cast<std::uint8_t>(h & 0x3f), static_cast<std::uint8_t>((h >> 8) & 0x3f),
            static_cast<std::uint8_t>((h >> 16) & 0x3f), 255};
}

// A translucent dark panel with a lighter rim, for the HUD's three texts.
rgba hud_panel(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    // The far edges are tested by adding to x and y, because w - 2 would wrap round for a width
    // below 2. At width 640 the rim covers columns 0, 1, 638 and 639.
    const bool rim = x < 2 || y < 2 || x + 2 >= w || y + 2 >= h;
    return rim ? rgba{160, 170, 190, 230} : rgba{16, 20, 28, 170};
}

rgba screen_gradient(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    // Multiplying before dividing keeps the integer steps; x / w alone would be 0 throughout. At
    // 512 x 288 red runs from 20 to 59, green from 24 to 53 and blue from 60 to 139, all within a
    // byte.
    return {static_cast<std::uint8_t>(20 + 40 * x / w), static_cast<std::uint8_t>(24 + 30 * y / h),
            static_cast<std::uint8_t>(60 + 80 * y / h), 255};
}

rgba badge(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    const bool border = x < 6 || y < 6 || x + 6 >= w || y + 6 >= h;
    // Gives a checkerboard of 24-texel squares: (30, 30) has the even sum 1 + 1 and is lighter,
    // (30, 10) has 1 + 0 and is darker. The 6-texel border takes precedence.
    const bool stripe = (x / 24 + y / 24) % 2 == 0;
    if (border) return {230, 230, 235, 255};
    return stripe ? rgba{200, 120, 30, 255} : rgba{170, 90, 20, 255};
}

// The unused parameters keep the signature that painter_for binds. At height 16 the grey runs from
// 150 in the top row to 243 in the last.
rgba bar(std::uint32_t, std::uint32_t y, std::uint32_t, std::uint32_t h) {
    const std::uint8_t light = static_cast<std::uint8_t>(150 + 100 * y / h);
    return {light, light, light, 255};
}

painter painter_for(const std::string& descriptor, std::uint32_t w, std::uint32_t h) {
    using namespace std::placeholders;
    if (descriptor == "images/draw_call/randomcolor.vyreasset") return random_colour;
    if (descriptor == "images/hud/hud.vyreasset") return std::bind(hud_panel, _1, _2, w, h);
    if (descriptor == "images/loading/screen.vyreasset") {
        return std::bind(screen_gradient, _1, _2, w, h);
    }
    if (descriptor == "images/loading/badge.vyreasset") return std::bind(badge, _1, _2, w, h);
    // A descriptor that matches none of the paths above is painted as the bar, without an error,
    // so a new asset in the table needs its own case here.
    return std::bind(bar, _1, _2, w, h);
}

dds_level paint(const texture_asset& asset) {
    const painter colour = painter_for(asset.descriptor, asset.width, asset.height);
    dds_level texels;
    // Widening the first factor makes the whole product a size_t. The 640 x 64 panel takes 163840
    // bytes.
    texels.reserve(std::size_t{asset.width} * asset.height * 4);
    for (std::uint32_t y = 0; y < asset.height; ++y) {
        for (std::uint32_t x = 0; x < asset.width; ++x) {
            const rgba c = colour(x, y);
            // The push order fixes the byte order in the file and must agree with the channel
            // masks in the DDS header.
            for (std::uint8_t channel : {c.r, c.g, c.b, c.a}) texels.push_back(std::byte{channel});
        }
    }
    return texels;
}

} // namespace

const std::vector<texture_asset>& project_texture_assets() {
    // The HUD draws its texts at x 57, 291 and 462, and the longest platform name at 20 px
    // ends at x 612; the badge and bar have the loading screen's reference sizes.
    static const std::vector<texture_asset> assets{
        {"images/draw_call/randomcolor.vyreasset", 64, 64},
        {"images/hud/hud.vyreasset", 640, 64},
        {"images/loading/screen.vyreasset", 512, 288},
        {"images/loading/badge.vyreasset", 688, 185},
        {"images/loading/bar.vyreasset", 545, 16},
    };
    return assets;
}

std::string texture_descriptor(const std::string& image_file) {
    // The format number must match the one rgba8_image_desc sets for the image.
    return "texture {\n    file \"" + image_file + "\"\n    format 28\n}\n";
}

void write_text_file(const std::filesystem::path& path, const std::string& text) {
    native_file_output_stream out(from_utf8(path.string()));
    out.write(text.data(), text.size());
    out.flush();
}

std::filesystem::path image_of(const std::filesystem::path& descriptor) {
    // replace_extension changes its object in place, so it works on a copy and the caller's path
    // is kept.
    return std::filesystem::path(descriptor).replace_extension(".dds");
}

void write_project_texture_assets(const std::filesystem::path& data_folder) {
    check_output_folder(data_folder);
    // This needs a loop of its own: checking inside the writing loop could refuse a late asset
    // after earlier ones had been replaced.
    for (const texture_asset& asset : project_texture_assets()) {
        replaceable_output(data_folder / asset.descriptor);
        replaceable_output(image_of(data_folder / asset.descriptor));
    }
    for (const texture_asset& asset : project_texture_assets()) {
        const std::filesystem::path descriptor = data_folder / asset.descriptor;
        const std::filesystem::path image = image_of(descriptor);
        write_dds(image, rgba8_image_desc(asset.width, asset.height), {paint(asset)});
        // The image is written before the descriptor that refers to it. The descriptor gets the
        // bare file name, since both lie in the same folder.
        write_text_file(descriptor, texture_descriptor(image.filename().string()));
    }
}

} // namespace vyre::tools
