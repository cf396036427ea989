/*
 * Computes the size of each subresource and lays a run of them out in a linear buffer. extent_of
 * gives the tight geometry of one subresource, and copyable_footprints walks the run, adding block
 * rounding, row pitch and placement alignment. A description or range that cannot be laid out
 * yields outputs filled with one-bits instead of an error code.
 */
#include "platform/d3d12/footprints.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace win32::d3d12 {

namespace {

UINT64 align_up(UINT64 value, UINT64 alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

UINT block_size(const dxgi_format_info& info) { return info.block_compressed ? 4 : 1; }

// Each output is optional, so null pointers are skipped here as in the normal path.
void fill_invalid(UINT count, D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts, UINT* row_counts,
                  UINT64* row_sizes, UINT64* total_bytes) {
    if (layouts != nullptr) std::memset(layouts, 0xFF, sizeof(*layouts) * count);
    if (row_counts != nullptr) std::memset(row_counts, 0xFF, sizeof(*row_counts) * count);
    if (row_sizes != nullptr) std::memset(row_sizes, 0xFF, sizeof(*row_sizes) * count);
    if (total_bytes != nullptr) *total_bytes = std::numeric_limits<UINT64>::max();
}

// Buffers pass without a format check; a texture needs non-zero dimensions and a known format,
// which the later divisions and lookups rely on.
bool footprints_defined(const D3D12_RESOURCE_DESC& desc) {
    if (desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER) return true;
    return desc.Dimension >= D3D12_RESOURCE_DIMENSION_TEXTURE1D &&
           desc.Dimension <= D3D12_RESOURCE_DIMENSION_TEXTURE3D && desc.Width > 0 &&
           desc.Height > 0 && desc.DepthOrArraySize > 0 && find_format_info(desc.Format) != nullptr;
}

UINT16 resolved_mips(const D3D12_RESOURCE_DESC& desc) {
    return desc.MipLevels != 0 ? desc.MipLevels : full_mip_count(desc.Width, desc.Height);
}

} // namespace

UINT16 full_mip_count(UINT64 width, UINT height) {
    // Halves the larger side down to 1: 256 x 64 gives 9 levels, 256 through 1.
    UINT64 size = std::max<UINT64>(width, height);
    UINT16 count = 1;
    while (size > 1) {
        size /= 2;
        ++count;
    }
    return count;
}

UINT subresource_count(const D3D12_RESOURCE_DESC& desc) {
    if (desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER) return 1;
    // The depth of a 3D texture is not an array size: it counts as one slice, and extent_of
    // shrinks its depth with each mip.
    const UINT slices = desc.Dimension == D3D12_RESOURCE_DIMENSION_TEXTURE3D ? 1 : desc.DepthOrArraySize;
    return UINT{resolved_mips(desc)} * slices;
}

subresource_extent extent_of(const D3D12_RESOURCE_DESC& desc, UINT subresource) {
    subresource_extent extent;
    if (desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER) {
        extent.width = static_cast<UINT>(desc.Width);
        extent.height = extent.rows = 1;
        extent.row_bytes = desc.Width;
        return extent;
    }
    const dxgi_format_info* info = find_format_info(desc.Format);
    if (info == nullptr) return extent;
    // Subresources run through all mips of one slice before the next: with 5 mips, subresource 7
    // is mip 2 of slice 1. The slice does not affect the extent.
    const UINT mip = subresource % resolved_mips(desc);
    extent.width = std::max<UINT>(1, static_cast<UINT>(desc.Width >> mip));
    extent.height = std::max<UINT>(1, desc.Height >> mip);
    if (desc.Dimension == D3D12_RESOURCE_DIMENSION_TEXTURE3D) {
        extent.depth = std::max<UINT>(1, UINT{desc.DepthOrArraySize} >> mip);
    }
    const UINT block = block_size(*info);
    // A partly filled block counts whole, so a block-compressed mip 10 texels high has 3 block
    // rows.
    extent.rows = (extent.height + block - 1) / block;
    extent.row_bytes = UINT64{(extent.width + block - 1) / block} * info->bytes;
    return extent;
}

void copyable_footprints(const D3D12_RESOURCE_DESC& desc, UINT first, UINT count,
                         UINT64 base_offset, D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts,
                         UINT* row_counts, UINT64* row_sizes, UINT64* total_bytes) {
    if (!footprints_defined(desc)) return fill_invalid(count, layouts, row_counts, row_sizes, total_bytes);
    const UINT available = subresource_count(desc);
    // Subtracting from the available count avoids the overflow that first + count could hit.
    if (first >= available || count > available - first) {
        return fill_invalid(count, layouts, row_counts, row_sizes, total_bytes);
    }
    const dxgi_format_info* info = find_format_info(desc.Format);
    const UINT block = info != nullptr ? block_size(*info) : 1;
    UINT64 total = 0;
    for (UINT i = 0; i < count; ++i) {
        const subresource_extent extent = extent_of(desc, first + i);
        // A mip smaller than a block still reports a whole one: 2 x 2 block-compressed texels give
        // a 4 x 4 footprint.
        const UINT width = static_cast<UINT>(align_up(std::max(block, extent.width), block));
        const UINT height = static_cast<UINT>(align_up(std::max(block, extent.height), block));
        const UINT64 pitch = align_up(extent.row_bytes, D3D12_TEXTURE_DATA_PITCH_ALIGNMENT);
        const UINT rows = desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER ? 1 : height / block;
        // Alignment applies to the offset within the run; base_offset is added afterwards,
        // unrounded.
        const UINT64 offset = align_up(total, D3D12_TEXTURE_DATA_PLACEMENT_ALIGNMENT);
        if (layouts != nullptr) {
            layouts[i].Offset = offset + base_offset;
            layouts[i].Footprint = {desc.Format, width, desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER ? 1 : height,
                                    extent.depth, static_cast<UINT>(pitch)};
        }
        if (row_counts != nullptr) row_counts[i] = rows;
        if (row_sizes != nullptr) row_sizes[i] = extent.row_bytes;
        // The last row is not padded to the pitch. A 100 x 100 texture of 4-byte texels has
        // 400-byte rows at pitch 512, so it ends at 99 * 512 + 400 = 51088, and the next
        // subresource starts at 51200.
        total = offset + (UINT64{rows} * extent.depth - 1) * pitch + extent.row_bytes;
    }
    if (total_bytes != nullptr) *total_bytes = total;
}

} // namespace win32::d3d12
