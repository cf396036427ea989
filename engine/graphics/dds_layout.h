#pragma once
// The DDS file layout the reader and the data tools' writer share: header fields and flags,
// the formats a file may hold, and the byte size of one mip level.
//
// A file is the magic, a 124-byte header (with a 32-byte pixel format inside), for FourCC
// "DX10" a 20-byte extension header, then every mip level of the top slice in order.
// Every field is a little-endian u32.
#include <cstddef>
#include <cstdint>

namespace vyre::graphics::dds {

constexpr std::uint32_t four_cc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

inline constexpr std::uint32_t magic = four_cc('D', 'D', 'S', ' ');
inline constexpr std::uint32_t header_size = 124;
inline constexpr std::uint32_t pixel_format_size = 32;
// Where the texels start without and with the extension header.
inline constexpr std::size_t legacy_data_offset = 128;
inline constexpr std::size_t dx10_data_offset = 148;

// Byte offsets of the fields the reader looks at, from the start of the file.
namespace offset {
inline constexpr std::size_t magic = 0;
inline constexpr std::size_t size = 4;
inline constexpr std::size_t flags = 8;
inline constexpr std::size_t height = 12;
inline constexpr std::size_t width = 16;
inline constexpr std::size_t pitch = 20;
inline constexpr std::size_t depth = 24;
inline constexpr std::size_t mip_map_count = 28;
inline constexpr std::size_t pixel_format_size = 76;
inline constexpr std::size_t pixel_format_flags = 80;
inline constexpr std::size_t four_cc = 84;
inline constexpr std::size_t rgb_bit_count = 88;
inline constexpr std::size_t red_mask = 92;
inline constexpr std::size_t green_mask = 96;
inline constexpr std::size_t blue_mask = 100;
inline constexpr std::size_t alpha_mask = 104;
inline constexpr std::size_t caps = 108;
inline constexpr std::size_t caps2 = 112;
inline constexpr std::size_t dxgi_format = 128;
inline constexpr std::size_t resource_dimension = 132;
inline constexpr std::size_t misc_flag = 136;
inline constexpr std::size_t array_size = 140;
} // namespace offset

namespace header_flags {
inline constexpr std::uint32_t caps = 0x1;
inline constexpr std::uint32_t height = 0x2;
inline constexpr std::uint32_t width = 0x4;
inline constexpr std::uint32_t pitch = 0x8;
inline constexpr std::uint32_t pixel_format = 0x1000;
inline constexpr std::uint32_t mip_map_count = 0x20000;
inline constexpr std::uint32_t linear_size = 0x80000;
} // namespace header_flags

namespace pixel_flags {
inline constexpr std::uint32_t alpha_pixels = 0x1;
inline constexpr std::uint32_t four_cc = 0x4;
inline constexpr std::uint32_t rgb = 0x40;
inline constexpr std::uint32_t luminance = 0x20000;
} // namespace pixel_flags

namespace caps_flags {
inline constexpr std::uint32_t complex = 0x8;
inline constexpr std::uint32_t texture = 0x1000;
inline constexpr std::uint32_t mip_map = 0x400000;
inline constexpr std::uint32_t cube_map = 0x200;   // caps2
inline constexpr std::uint32_t volume = 0x200000;  // caps2
} // namespace caps_flags

inline constexpr std::uint32_t dimension_texture_2d = 3;
inline constexpr std::uint32_t misc_texture_cube = 0x4;

// Bounds that keep every size and loop of a hostile file small: the largest side the
// back-ends take, and the longest chain of such a side (Vulkan uploads at most 15 levels).
inline constexpr std::uint32_t max_side = 16384;
inline constexpr std::uint32_t max_mip_levels = 15;

// Block-compressed formats (BC1 to BC7): 4x4 texels per block.
bool is_block_format(std::uint32_t format);
// Formats a file may hold: every code with a pixel size, and the block formats; never R1.
bool is_supported_format(std::uint32_t format);

struct level_layout {
    std::uint64_t row_pitch = 0;
    std::uint64_t size = 0;
};

// One level of a supported format: rows of texels, or rows of 4x4 blocks (at least one).
level_layout level_layout_of(std::uint32_t format, std::uint32_t width, std::uint32_t height);

// The side of level `level` of a chain that starts at `side`.
inline std::uint32_t level_side(std::uint32_t side, std::uint32_t level) {
    return level >= 32 || (side >> level) == 0 ? 1 : side >> level;
}

} // namespace vyre::graphics::dds
