/*
 * Turns a set of header fields into the bytes of a DDS file, and also supplies one fixed file
 * written out as hex. A test starts from the default fields, derives variants through methods that
 * return changed copies, and passes the result to build_dds(), which packs it word by word in file
 * order. Nothing is validated on the way, so contradictory headers come out as asked.
 */
#pragma once
// DDS files built field by field for the reader tests, including ones no writer would
// produce. Test-only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/dds_layout.h"

namespace vyre::graphics::testing {

using bytes = std::vector<std::byte>;

// The defaults describe the same 2 x 2 image as golden_dds(). Since the methods return copies,
// calls can be chained and a shared base stays unchanged.
struct dds_fields {
    std::uint32_t magic = dds::magic;
    std::uint32_t size = dds::header_size;
    std::uint32_t flags = 0x100F;
    std::uint32_t height = 2;
    std::uint32_t width = 2;
    std::uint32_t pitch = 8;
    std::uint32_t depth = 0;
    std::uint32_t mip_map_count = 1;
    std::uint32_t pixel_format_size = dds::pixel_format_size;
    std::uint32_t pixel_flags = 0x41;
    std::uint32_t four_cc = 0;
    std::uint32_t bit_count = 32;
    std::uint32_t masks[4] = {0xff, 0xff00, 0xff0000, 0xff000000};
    std::uint32_t caps = 0x1000;
    std::uint32_t caps2 = 0;
    // Decides whether build_dds() writes the extension header; the four fields after it have no
    // effect while this is false.
    bool dx10 = false;
    std::uint32_t dxgi_format = 28;
    std::uint32_t dimension = 3;
    std::uint32_t misc_flag = 0;
    std::uint32_t array_size = 1;

    // The same file with the DX10 extension header naming `format`.
    dds_fields with_dx10(std::uint32_t format) const {
        dds_fields copy = *this;
        copy.pixel_flags = dds::pixel_flags::four_cc;
        copy.four_cc = dds::four_cc('D', 'X', '1', '0');
        // Bit count and masks are cleared so that the extension alone names the format.
        copy.bit_count = 0;
        for (auto& mask : copy.masks) mask = 0;
        copy.dx10 = true;
        copy.dxgi_format = format;
        return copy;
    }
    // The array of 5 accepts a four-character literal with its terminator. Bit count and masks
    // keep their values.
    dds_fields with_four_cc(const char (&code)[5]) const {
        dds_fields copy = *this;
        copy.pixel_flags = dds::pixel_flags::four_cc;
        copy.four_cc = dds::four_cc(code[0], code[1], code[2], code[3]);
        return copy;
    }
    // Does not touch pitch, which stays 8 by default even for an 8-texel row of 32 bytes.
    dds_fields sized(std::uint32_t w, std::uint32_t h, std::uint32_t levels) const {
        dds_fields copy = *this;
        copy.width = w;
        copy.height = h;
        copy.mip_map_count = levels;
        return copy;
    }
};

inline void put_u32(bytes& out, std::uint32_t value) {
    // Lowest byte first on any host: 0x100F becomes 0f 10 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// The header, then `texel_count` bytes counting 0, 1, 2, ...
inline bytes build_dds(const dds_fields& f, std::size_t texel_count) {
    bytes out;
    for (std::uint32_t value : {f.magic, f.size, f.flags, f.height, f.width, f.pitch, f.depth,
                                f.mip_map_count}) {
        put_u32(out, value);
    }
    // Fills the header to its full length: 8 words are 32 bytes, then these 44, then 13 words of
    // 52, together 128.
    out.insert(out.end(), 44, std::byte{0});
    for (std::uint32_t value : {f.pixel_format_size, f.pixel_flags, f.four_cc, f.bit_count,
                                f.masks[0], f.masks[1], f.masks[2], f.masks[3], f.caps, f.caps2,
                                0u, 0u, 0u}) {
        put_u32(out, value);
    }
    // The extension's 20 bytes go between header and texels, so the texels then start at 148.
    if (f.dx10) {
        for (std::uint32_t value : {f.dxgi_format, f.dimension, f.misc_flag, f.array_size, 0u}) {
            put_u32(out, value);
        }
    }
    // The cast keeps the low byte, so the pattern starts again at 0 after 255.
    for (std::size_t i = 0; i < texel_count; ++i) out.push_back(static_cast<std::byte>(i));
    return out;
}

// Bytes from hex words as they appear in a dump ("44445320 7c000000"), spaces ignored.
inline bytes from_hex(const std::string& text) {
    bytes out;
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != '\n') digits += c;
    }
    // Reads digits in pairs; a single digit left at the end is dropped.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<std::byte>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The 2x2 R8G8B8A8 file with texels 00 01 ... 0f, as a hex dump.
inline bytes golden_dds() {
    // Bypasses build_dds() and the layout constants, so it can expose an error they share with the
    // reader. The 88 zero digits are the 44 filler bytes.
    bytes file = from_hex(
        "44445320 7c000000 0f100000 02000000 02000000 08000000 00000000 01000000" +
        std::string(88, '0') +
        "20000000 41000000 00000000 20000000 ff000000 00ff0000 0000ff00 000000ff"
        "00100000 00000000 00000000 00000000 00000000");
    for (int i = 0; i < 16; ++i) file.push_back(static_cast<std::byte>(i));
    return file;
}

} // namespace vyre::graphics::testing
