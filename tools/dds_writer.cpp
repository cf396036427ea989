/*
 * Builds a complete DDS file in memory from a description and its mip levels, then writes it in
 * one go. encode_dds checks the input first, because the header and data steps rely on it and test
 * nothing themselves. The bytes are gathered by a small little-endian writer: header, optional
 * DX10 part, then the levels as given.
 */
#include "tools/dds_writer.h"

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/native_file_output_stream.h"
#include "engine/core/utf8.h"
#include "engine/graphics/dds_layout.h"

namespace vyre::tools {

namespace dds = graphics::dds;

namespace {

constexpr std::uint32_t rgba8 = 28;

class byte_writer {
public:
    void u32(std::uint32_t value) {
        // Shifting picks the low byte first whatever the host's byte order: 0x11223344 is stored
        // as 44 33 22 11.
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
    }
    void zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, std::byte{0}); }
    void bytes(const std::vector<std::byte>& more) {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    }
    // Moves the buffer out, so it has to be the last call on a writer.
    std::vector<std::byte> take() { return std::move(m_bytes); }

private:
    std::vector<std::byte> m_bytes;
};

[[noreturn]] void refuse(const std::string& message) { throw exceptions::any_error(message); }

// Counts the halvings, rounding down, until the side is 1: a side of 5 goes 5, 2, 1 and gives 3
// levels.
std::uint32_t chain_length(std::uint32_t side) {
    std::uint32_t levels = 1;
    for (; side > 1; side >>= 1) ++levels;
    return levels;
}

void check(const graphics::texture_desc& desc, const std::vector<dds_level>& levels) {
    if (desc.width == 0 || desc.height == 0 || desc.width > dds::max_side ||
        desc.height > dds::max_side) {
        refuse(format_message("DDS size %1% x %2% out of range", desc.width, desc.height));
    }
    // A depth or array size of 0 passes as well as 1; neither value is copied into the header.
    if (desc.depth > 1 || desc.array_size > 1) refuse("DDS files hold one 2D slice");
    if (!dds::is_supported_format(desc.format)) {
        refuse(format_message("DDS format %1% not supported", desc.format));
    }
    // The longer side decides, as the shorter one reaches 1 earlier: 8 x 2 allows 4 levels, unless
    // the engine's limit is lower.
    const std::uint32_t longest =
        std::min(chain_length(std::max(desc.width, desc.height)), dds::max_mip_levels);
    // Requiring as many levels as the description states also keeps levels[level] within bounds in
    // the loop below.
    if (desc.mip_levels == 0 || desc.mip_levels > longest || levels.size() != desc.mip_levels) {
        refuse(format_message("DDS mip count %1% with %2% levels given for %3% x %4%",
                              desc.mip_levels, levels.size(), desc.width, desc.height));
    }
    for (std::uint32_t level = 0; level < desc.mip_levels; ++level) {
        const auto layout = dds::level_layout_of(desc.format, dds::level_side(desc.width, level),
                                                 dds::level_side(desc.height, level));
        if (levels[level].size() != layout.size) {
            refuse(format_message("DDS level %1% has %2% bytes, not %3%", level,
                                  levels[level].size(), layout.size));
        }
    }
}

// Both branches must write eight words, 32 bytes, or the header fields after them would shift. The
// masks 0xff to 0xff000000 describe red in the first byte of a texel and alpha in the last.
void write_pixel_format(byte_writer& out, std::uint32_t format) {
    out.u32(dds::pixel_format_size);
    if (format == rgba8) {
        out.u32(dds::pixel_flags::rgb | dds::pixel_flags::alpha_pixels);
        out.u32(0);
        out.u32(32);
        out.u32(0xff);
        out.u32(0xff00);
        out.u32(0xff0000);
        out.u32(0xff000000);
    } else {
        out.u32(dds::pixel_flags::four_cc);
        out.u32(dds::four_cc('D', 'X', '1', '0'));
        out.zeros(5 * 4);
    }
}

// Block formats give the top level's size where the others give its row pitch.
void write_header(byte_writer& out, const graphics::texture_desc& desc) {
    // A single-level image still stores the mip count 1 but sets none of the mip flags.
    const bool chain = desc.mip_levels > 1;
    const bool blocks = dds::is_block_format(desc.format);
    const auto top = dds::level_layout_of(desc.format, desc.width, desc.height);
    out.u32(dds::magic);
    out.u32(dds::header_size);
    out.u32(dds::header_flags::caps | dds::header_flags::height | dds::header_flags::width |
            (blocks ? dds::header_flags::linear_size : dds::header_flags::pitch) |
            dds::header_flags::pixel_format | (chain ? dds::header_flags::mip_map_count : 0));
    // Height comes before width in this format, the reverse of the usual argument order.
    out.u32(desc.height);
    out.u32(desc.width);
    out.u32(static_cast<std::uint32_t>(blocks ? top.size : top.row_pitch));
    out.u32(0);
    out.u32(desc.mip_levels);
    // With these 11 reserved words, the pixel format and the 4 trailing words, the header comes to
    // 124 bytes, or 128 with the magic.
    out.zeros(11 * 4);
    write_pixel_format(out, desc.format);
    out.u32(dds::caps_flags::texture |
            (chain ? dds::caps_flags::complex | dds::caps_flags::mip_map : 0));
    out.zeros(4 * 4);
    // This test must agree with the one in write_pixel_format: the DX10 code there announces these
    // five extra words, and without them a reader would take the first 20 bytes of texels for
    // them.
    if (desc.format != rgba8) {
        out.u32(desc.format);
        out.u32(dds::dimension_texture_2d);
        out.u32(0);
        out.u32(1);
        out.u32(0);
    }
}

} // namespace

// One mip level means encode_dds expects exactly one entry in its level list. The size is not
// checked until then.
graphics::texture_desc rgba8_image_desc(std::uint32_t width, std::uint32_t height) {
    graphics::texture_desc desc;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mip_levels = 1;
    desc.array_size = 1;
    desc.format = rgba8;
    return desc;
}

std::vector<std::byte> encode_dds(const graphics::texture_desc& desc,
                                  const std::vector<dds_level>& levels) {
    check(desc, levels);
    byte_writer out;
    write_header(out, desc);
    // Levels follow each other without padding, so their order in the vector is their order in the
    // file.
    for (const dds_level& level : levels) out.bytes(level);
    return out.take();
}

void write_dds(const std::filesystem::path& path, const graphics::texture_desc& desc,
               const std::vector<dds_level>& levels) {
    // Encoding comes before the stream is opened, so a refused description leaves an existing file
    // at the path untouched.
    const std::vector<std::byte> bytes = encode_dds(desc, levels);
    native_file_output_stream out(from_utf8(path.string()));
    out.write(bytes.data(), bytes.size());
    out.flush();
}

} // namespace vyre::tools
