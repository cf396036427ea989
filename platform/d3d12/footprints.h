#pragma once
// Subresource geometry: how big each mip and slice of a texture is, how the layer stores it
// (rows packed tightly), and the copyable footprints of the runtime's GetCopyableFootprints,
// byte for byte: 512-byte placement, 256-byte row pitch, block-rounded extents.
#include "platform/d3d12/d3d12_descs.h"

namespace win32::d3d12 {

struct subresource_extent {
    UINT width = 0;   // texels
    UINT height = 0;
    UINT depth = 1;
    UINT rows = 0;    // block rows for block-compressed formats
    UINT64 row_bytes = 0;
    UINT64 bytes() const { return row_bytes * rows * depth; }
};

// The full mip chain of a width x height texture.
UINT16 full_mip_count(UINT64 width, UINT height);
UINT subresource_count(const D3D12_RESOURCE_DESC& desc);
// `desc` has its mip count resolved. Zero extents for an unknown format.
subresource_extent extent_of(const D3D12_RESOURCE_DESC& desc, UINT subresource);

void copyable_footprints(const D3D12_RESOURCE_DESC& desc, UINT first, UINT count,
                         UINT64 base_offset, D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts,
                         UINT* row_counts, UINT64* row_sizes, UINT64* total_bytes);

} // namespace win32::d3d12
