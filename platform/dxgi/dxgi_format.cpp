/*
 * Answers questions about format numbers from one constant table: memory size, typeless family,
 * and which formats may view which. All the functions go through find_format_info, a binary search
 * that returns null for an unlisted number, and each caller turns that null into false or 0.
 * Nothing here changes at run time, so calls need no order or locking.
 */
#include "platform/dxgi/dxgi_format.h"

#include <algorithm>
#include <array>

namespace win32 {
namespace {

using enum format_component;

// Formats by number: bytes, family, depth, component.
constexpr dxgi_format_info entry(DXGI_FORMAT format, UINT bytes, DXGI_FORMAT typeless,
                                 format_component component, bool depth = false,
                                 bool block = false) {
    return {format, bytes, typeless, block, depth, component};
}

// Rows must stay in ascending order of format, as the lookup is a binary search. Numbers may be
// left out, as 66, 68, 69 and 89 are. A typeless row names itself as its family, and a family of 0
// marks a format without one, such as 26 or 65. For block-compressed rows the size is that of a
// 4x4 block.
constexpr std::array formats = {
    entry(1, 16, 1, none),     entry(2, 16, 1, floating),
    entry(3, 16, 1, unsigned_integer), entry(4, 16, 1, signed_integer),
    entry(5, 12, 5, none),     entry(6, 12, 5, floating),
    entry(7, 12, 5, unsigned_integer), entry(8, 12, 5, signed_integer),
    entry(9, 8, 9, none),      entry(10, 8, 9, floating),
    entry(11, 8, 9, floating), entry(12, 8, 9, unsigned_integer),
    entry(13, 8, 9, floating), entry(14, 8, 9, signed_integer),
    entry(15, 8, 15, none),    entry(16, 8, 15, floating),
    entry(17, 8, 15, unsigned_integer), entry(18, 8, 15, signed_integer),
    entry(19, 8, 19, none),    entry(20, 8, 19, floating, true),
    entry(21, 8, 19, floating), entry(22, 8, 19, unsigned_integer),
    entry(23, 4, 23, none),    entry(24, 4, 23, floating),
    entry(25, 4, 23, unsigned_integer), entry(26, 4, 0, floating),
    entry(27, 4, 27, none),    entry(28, 4, 27, floating),
    entry(29, 4, 27, floating), entry(30, 4, 27, unsigned_integer),
    entry(31, 4, 27, floating), entry(32, 4, 27, signed_integer),
    entry(33, 4, 33, none),    entry(34, 4, 33, floating),
    entry(35, 4, 33, floating), entry(36, 4, 33, unsigned_integer),
    entry(37, 4, 33, floating), entry(38, 4, 33, signed_integer),
    entry(39, 4, 39, none),    entry(40, 4, 39, floating, true),
    entry(41, 4, 39, floating), entry(42, 4, 39, unsigned_integer),
    entry(43, 4, 39, signed_integer), entry(44, 4, 44, none),
    entry(45, 4, 44, floating, true), entry(46, 4, 44, floating),
    entry(47, 4, 44, unsigned_integer), entry(48, 2, 48, none),
    entry(49, 2, 48, floating), entry(50, 2, 48, unsigned_integer),
    entry(51, 2, 48, floating), entry(52, 2, 48, signed_integer),
    entry(53, 2, 53, none),    entry(54, 2, 53, floating),
    entry(55, 2, 53, floating, true), entry(56, 2, 53, floating),
    entry(57, 2, 53, unsigned_integer), entry(58, 2, 53, floating),
    entry(59, 2, 53, signed_integer), entry(60, 1, 60, none),
    entry(61, 1, 60, floating), entry(62, 1, 60, unsigned_integer),
    entry(63, 1, 60, floating), entry(64, 1, 60, signed_integer),
    entry(65, 1, 0, floating), entry(67, 4, 0, floating),
    entry(70, 8, 70, none, false, true), entry(71, 8, 70, floating, false, true),
    entry(72, 8, 70, floating, false, true), entry(73, 16, 73, none, false, true),
    entry(74, 16, 73, floating, false, true), entry(75, 16, 73, floating, false, true),
    entry(76, 16, 76, none, false, true), entry(77, 16, 76, floating, false, true),
    entry(78, 16, 76, floating, false, true), entry(79, 8, 79, none, false, true),
    entry(80, 8, 79, floating, false, true), entry(81, 8, 79, floating, false, true),
    entry(82, 16, 82, none, false, true), entry(83, 16, 82, floating, false, true),
    entry(84, 16, 82, floating, false, true), entry(85, 2, 0, floating),
    entry(86, 2, 0, floating), entry(87, 4, 90, floating),
    entry(88, 4, 92, floating), entry(90, 4, 90, none),
    entry(91, 4, 90, floating), entry(92, 4, 92, none),
    entry(93, 4, 92, floating), entry(94, 16, 94, none, false, true),
    entry(95, 16, 94, floating, false, true), entry(96, 16, 94, floating, false, true),
    entry(97, 16, 97, none, false, true), entry(98, 16, 97, floating, false, true),
    entry(99, 16, 97, floating, false, true),
};

} // namespace

const dxgi_format_info* find_format_info(DXGI_FORMAT format) {
    const auto found = std::lower_bound(
        formats.begin(), formats.end(), format,
        [](const dxgi_format_info& info, DXGI_FORMAT value) { return info.format < value; });
    // lower_bound stops at the first row not below the number, so equality has to be checked: 66
    // lands on the row for 67 and gives null, while 100 runs off the end. The result points into
    // the static table and stays valid.
    return found != formats.end() && found->format == format ? &*found : nullptr;
}

bool is_typeless(DXGI_FORMAT format) {
    const dxgi_format_info* info = find_format_info(format);
    // A format without a family has typeless 0, which never equals its own nonzero number.
    return info != nullptr && info->typeless == format;
}

// Reinterpretation needs a resource that is itself typeless. A resource of 27 accepts views of 28
// and 29, but one of 28 accepts only 28, although 29 shares its family. Equal numbers pass before
// any lookup, even unlisted ones.
bool is_view_format_of(DXGI_FORMAT view, DXGI_FORMAT resource) {
    if (view == resource) return true;
    const dxgi_format_info* resource_info = find_format_info(resource);
    const dxgi_format_info* view_info = find_format_info(view);
    return resource_info != nullptr && view_info != nullptr && resource_info->typeless == resource &&
           view_info->typeless == resource;
}

UINT64 row_bytes(DXGI_FORMAT format, UINT width) {
    const dxgi_format_info* info = find_format_info(format);
    if (info == nullptr) return 0;
    if (!info->block_compressed) return UINT64{info->bytes} * width;
    // Partial blocks count as whole ones: a width of 5 in format 71 takes (5 + 3) / 4 = 2 blocks,
    // or 16 bytes. Widening to 64 bits first keeps the + 3 from wrapping. At least one block is
    // counted, even for width 0, whereas uncompressed formats give 0 there.
    return UINT64{info->bytes} * std::max<UINT64>(1, (UINT64{width} + 3) / 4);
}

UINT64 subresource_bytes(DXGI_FORMAT format, UINT width, UINT height) {
    const dxgi_format_info* info = find_format_info(format);
    if (info == nullptr) return 0;
    // Counts block rows the same way: 10x6 in format 77 is 3 blocks of 16 bytes by 2 rows, or 96
    // bytes. Uncompressed 5x3 in format 28 is 20 * 3 = 60 bytes.
    const UINT64 rows = info->block_compressed ? std::max<UINT64>(1, (UINT64{height} + 3) / 4)
                                               : UINT64{height};
    return row_bytes(format, width) * rows;
}

} // namespace win32
