/*
 * Turns the bytes of a DDS file into a texture description with one pointer per mip level, and
 * from there into a device texture. parse_dds checks the header, takes the format from the
 * extension header or the legacy fields, validates the description, locates the levels and drops
 * the top ones the caller wants skipped. Each step relies on the checks before it, so their order
 * matters. Parsing copies no texels, so the level pointers are usable only while the file bytes
 * live.
 */
#include "engine/graphics/dds_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/file_input_stream.h"
#include "engine/core/format.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "engine/graphics/dds_layout.h"
#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/texture.h"

namespace vyre::graphics {

namespace {

constexpr char not_dds[] = "Not a DDS file";
constexpr char unsupported[] = "Unsupported DDS texture";

class header_reader {
public:
    explicit header_reader(std::span<const std::byte> file) : m_file(file) {}

    // Callers check the file holds the field first.
    std::uint32_t at(std::size_t offset) const {
        std::uint32_t value = 0;
        // Builds the value byte by byte, lowest first, so neither alignment nor the host's byte
        // order matters: bytes 44 44 53 20 give 0x20534444.
        for (std::size_t i = 0; i < 4; ++i) {
            value |= std::to_integer<std::uint32_t>(m_file[offset + i]) << (8 * i);
        }
        return value;
    }

private:
    std::span<const std::byte> m_file;
};

struct rgb_format {
    std::uint32_t red, green, blue, alpha, format;
};

// Channel masks, then the format code they stand for. The last two rows share their colour masks
// and differ only in alpha, so a match needs all four.
constexpr rgb_format rgb_formats[] = {
    {0xff, 0xff00, 0xff0000, 0xff000000, 28},
    {0xff0000, 0xff00, 0xff, 0xff000000, 87},
    {0xff0000, 0xff00, 0xff, 0, 88},
};

// Maps the legacy pixel format fields to a format code, or to 0 when nothing matches; no error is
// raised here, as read_desc tests the code. A set FourCC flag decides alone: with an unknown
// FourCC the masks are not tried.
std::uint32_t legacy_format(const header_reader& header) {
    const std::uint32_t flags = header.at(dds::offset::pixel_format_flags);
    const std::uint32_t bits = header.at(dds::offset::rgb_bit_count);
    if (flags & dds::pixel_flags::four_cc) {
        switch (header.at(dds::offset::four_cc)) {
        case dds::four_cc('D', 'X', 'T', '1'): return 71;
        case dds::four_cc('D', 'X', 'T', '3'): return 74;
        case dds::four_cc('D', 'X', 'T', '5'): return 77;
        default: return 0;
        }
    }
    if ((flags & dds::pixel_flags::rgb) && bits == 32) {
        for (const rgb_format& entry : rgb_formats) {
            if (header.at(dds::offset::red_mask) == entry.red &&
                header.at(dds::offset::green_mask) == entry.green &&
                header.at(dds::offset::blue_mask) == entry.blue &&
                header.at(dds::offset::alpha_mask) == entry.alpha) {
                return entry.format;
            }
        }
        return 0;
    }
    if ((flags & dds::pixel_flags::luminance) && bits == 8 &&
        header.at(dds::offset::red_mask) == 0xff) {
        return 61;
    }
    return 0;
}

bool is_dx10(const header_reader& header) {
    return (header.at(dds::offset::pixel_format_flags) & dds::pixel_flags::four_cc) &&
           header.at(dds::offset::four_cc) == dds::four_cc('D', 'X', '1', '0');
}

void check_header(std::span<const std::byte> file, const header_reader& header) {
    // The length test has to come first: it makes the later reads within the first 128 bytes
    // valid, those of legacy_format and read_desc included.
    if (file.size() < dds::legacy_data_offset || header.at(dds::offset::magic) != dds::magic ||
        header.at(dds::offset::size) != dds::header_size ||
        header.at(dds::offset::pixel_format_size) != dds::pixel_format_size) {
        throw graphics_error(not_dds);
    }
    // Depth 0 passes like 1, so a flat texture may leave that field unset.
    const std::uint32_t caps2 = header.at(dds::offset::caps2);
    if ((caps2 & (dds::caps_flags::cube_map | dds::caps_flags::volume)) ||
        header.at(dds::offset::depth) > 1) {
        throw graphics_error(unsupported);
    }
}

void check_dx10_header(std::span<const std::byte> file, const header_reader& header) {
    // The length test guards the extension fields read after it, and also the format read and the
    // subspan at byte 148 in parse_dds.
    if (file.size() < dds::dx10_data_offset ||
        header.at(dds::offset::resource_dimension) != dds::dimension_texture_2d ||
        header.at(dds::offset::array_size) != 1 ||
        (header.at(dds::offset::misc_flag) & dds::misc_texture_cube)) {
        throw graphics_error(unsupported);
    }
}

// Counts the halvings of the longer side down to 1: 16384 gives 15 levels, 5 gives 3 (sides 5, 2,
// 1).
std::uint32_t full_chain_length(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side >>= 1) ++levels;
    return levels;
}

texture_desc read_desc(const header_reader& header, std::uint32_t format) {
    texture_desc desc;
    desc.width = header.at(dds::offset::width);
    desc.height = header.at(dds::offset::height);
    // With both sides and the level count bounded, the 64-bit size sums in read_levels cannot
    // overflow.
    if (desc.width == 0 || desc.height == 0 || desc.width > dds::max_side ||
        desc.height > dds::max_side) {
        throw graphics_error(format_message("Unsupported DDS texture size %1% x %2%", desc.width,
                                            desc.height));
    }
    // A stored count of 0 means one level. The upper limit rejects chains that go on past 1x1: an
    // 8x2 texture may have at most 4 levels.
    desc.mip_levels = std::max<std::uint32_t>(1, header.at(dds::offset::mip_map_count));
    const std::uint32_t longest = std::min(full_chain_length(desc.width, desc.height),
                                           dds::max_mip_levels);
    if (desc.mip_levels > longest) {
        throw graphics_error(format_message("Invalid DDS mip count %1% for %2% x %3%",
                                            desc.mip_levels, desc.width, desc.height));
    }
    if (!dds::is_supported_format(format)) {
        throw graphics_error(format_message("Unsupported DDS pixel format %1%", format));
    }
    desc.depth = 1;
    desc.array_size = 1;
    desc.format = format;
    desc.sample_count = 1;
    desc.bind_flags = bind_flags::shader_resource;
    return desc;
}

// Every level, in file order, after checking that all of them lie inside the file.
std::vector<subresource_data> read_levels(std::span<const std::byte> texels,
                                          const texture_desc& desc) {
    // First pass: sizes only, with no pointer formed until the sum is known to fit. A 4x4 chain of
    // three levels at 4 bytes per texel needs 64 + 16 + 4 = 84 bytes; extra bytes after the last
    // level are accepted.
    std::vector<dds::level_layout> layouts;
    std::uint64_t total = 0;
    for (std::uint32_t level = 0; level < desc.mip_levels; ++level) {
        layouts.push_back(dds::level_layout_of(desc.format, dds::level_side(desc.width, level),
                                               dds::level_side(desc.height, level)));
        total += layouts.back().size;
    }
    if (total > texels.size()) {
        throw graphics_error(format_message("DDS file too small: %1% bytes of texels, %2% present",
                                            total, texels.size()));
    }
    // A level of 4 GiB would not fit the pitch fields; no file that large is a project asset.
    if (layouts.front().size > std::numeric_limits<std::uint32_t>::max()) {
        throw graphics_error(unsupported);
    }
    std::vector<subresource_data> levels;
    std::size_t offset = 0;
    // The first level is the largest, so the check on it above means these narrowing casts lose
    // nothing on any level.
    for (const dds::level_layout& layout : layouts) {
        levels.push_back({texels.data() + offset, static_cast<std::uint32_t>(layout.row_pitch),
                          static_cast<std::uint32_t>(layout.size)});
        offset += static_cast<std::size_t>(layout.size);
    }
    return levels;
}

// Drops top levels and makes the description match what is left. A negative count skips none, and
// a large one stops at the last level: 256x128 with 3 levels and a count of 5 skips 2, leaving a
// single 64x32 level.
void halve(dds_image& image, int halve_count) {
    const auto skip = static_cast<std::uint32_t>(
        std::min<std::int64_t>(std::max(halve_count, 0), image.desc.mip_levels - 1));
    image.levels.erase(image.levels.begin(), image.levels.begin() + skip);
    image.desc.width = dds::level_side(image.desc.width, skip);
    image.desc.height = dds::level_side(image.desc.height, skip);
    image.desc.mip_levels -= skip;
}

} // namespace

dds_image parse_dds(std::span<const std::byte> file, int halve_count) {
    const header_reader header(file);
    check_header(file, header);
    std::uint32_t format = 0;
    std::size_t data_offset = dds::legacy_data_offset;
    if (is_dx10(header)) {
        check_dx10_header(file, header);
        format = header.at(dds::offset::dxgi_format);
        data_offset = dds::dx10_data_offset;
    } else {
        format = legacy_format(header);
    }
    dds_image image;
    // Has to precede read_levels, which uses the sides, format and level count without testing
    // them again.
    image.desc = read_desc(header, format);
    image.levels = read_levels(file.subspan(data_offset), image.desc);
    halve(image, halve_count);
    return image;
}

dds_texture create_dds_texture_from_memory(const void* data, std::size_t size, int halve_count,
                                           const dds_texture_creator& create) {
    const dds_image image =
        parse_dds(std::span(static_cast<const std::byte*>(data), size), halve_count);
    // The creator runs while both the level array and the caller's bytes are alive. The
    // description returned is the one after skipping, so it matches the native texture.
    return {create(image.desc, image.levels.data()), image.desc};
}

std::shared_ptr<texture> load_dds_texture(device& owner, const std::filesystem::path& path,
                                          int halve_count) {
    const std::wstring wide_path = from_utf8(path.string());
    try {
        file_input_stream stream(wide_path);
        const std::vector<char> bytes = read_whole_stream(stream);
        // `made` keeps no pointer into `bytes`, so the file contents can be freed when this block
        // ends.
        const dds_texture made = create_dds_texture_from_memory(
            bytes.data(), bytes.size(), halve_count,
            [&](const texture_desc& desc, const subresource_data* levels) {
                return owner.create_texture(desc, levels);
            });
        // Stops a null handle from being wrapped as a texture; thrown inside the try block, so
        // this error goes through the handler below too.
        if (!made.native) throw graphics_error("The device returned no texture");
        return std::make_shared<texture>(owner, made.native, made.desc);
    } catch (graphics_exception& error) {
        // The parser sees only bytes, so the path is added here. The bare throw passes on the same
        // exception object with its type intact.
        error.add_context(std::make_shared<exceptions::file_path_context>(wide_path));
        throw;
    }
}

} // namespace vyre::graphics
