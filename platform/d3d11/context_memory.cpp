// Calls that reach resource memory: Map, UpdateSubresource, clears and discards.
#include <algorithm>
#include <cstring>

#include "platform/d3d11/command_records.h"
#include "platform/d3d11/context.h"
#include "platform/dxgi/dxgi_format.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32::d3d11 {
namespace {

// The fill written over discarded memory in strict mode. A caller that wrongly relies on old
// contents then reads this pattern instead of data that happens to survive.
constexpr std::byte discarded_byte{0xCD};

// Tells a buffer by its unknown format, and one matching bind bit is enough. The usage is not
// tested here; map_allowed has done so before it calls.
bool is_dynamic_buffer_for(const resource_storage& storage, UINT bind) {
    return storage.format() == DXGI_FORMAT_UNKNOWN && (storage.bind_flags() & bind) != 0;
}

// Whether the release runtime takes this map type on this resource.
bool map_allowed(const resource_storage& storage, D3D11_MAP type, BOOL no_overwrite_constants) {
    const UINT access = storage.cpu_access();
    switch (type) {
    case D3D11_MAP_READ:
        return storage.usage() == D3D11_USAGE_STAGING && (access & D3D11_CPU_ACCESS_READ) != 0;
    case D3D11_MAP_WRITE:
        return storage.usage() == D3D11_USAGE_STAGING && (access & D3D11_CPU_ACCESS_WRITE) != 0;
    case D3D11_MAP_READ_WRITE:
        // The access must be exactly both flags, while the two cases above accept a resource with
        // further flags.
        return storage.usage() == D3D11_USAGE_STAGING && access == (D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE);
    case D3D11_MAP_WRITE_DISCARD: return storage.usage() == D3D11_USAGE_DYNAMIC;
    case D3D11_MAP_WRITE_NO_OVERWRITE:
        // A dynamic vertex or index buffer is accepted on either runtime, a dynamic constant
        // buffer only when the runtime allows it. Dynamic textures have a known format and are
        // refused.
        if (storage.usage() != D3D11_USAGE_DYNAMIC) return false;
        if (is_dynamic_buffer_for(storage, D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER)) {
            return true;
        }
        return no_overwrite_constants && is_dynamic_buffer_for(storage, D3D11_BIND_CONSTANT_BUFFER);
    default: return false;
    }
}

// Also catches reversed boxes. Since update_checked drops these first, its unsigned subtractions
// such as right minus left can't wrap.
bool empty_box(const D3D11_BOX& box) {
    return box.left >= box.right || box.top >= box.bottom || box.front >= box.back;
}

// The subresource's width and height in texels.
std::pair<UINT, UINT> extent_of(ID3D11Resource* resource, UINT subresource) {
    D3D11_RESOURCE_DIMENSION dimension = 0;
    resource->GetType(&dimension);
    if (dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        D3D11_BUFFER_DESC desc{};
        static_cast<ID3D11Buffer*>(resource)->GetDesc(&desc);
        // A buffer counts as one row with a byte per texel, so box coordinates on it are byte
        // offsets.
        return {desc.ByteWidth, 1};
    }
    D3D11_TEXTURE2D_DESC desc{};
    static_cast<ID3D11Texture2D*>(resource)->GetDesc(&desc);
    // Subresources are numbered mip by mip within each array slice, so the remainder gives the
    // mip. For a 256 by 64 texture with 3 mips, subresource 7 is mip 1 and measures 128 by 32.
    // MipLevels must not be zero here.
    const UINT mip = subresource % desc.MipLevels;
    // A side that shifts down to zero still has one texel: a height of 64 at mip 7 gives 0 and
    // becomes 1.
    return {std::max(1u, desc.Width >> mip), std::max(1u, desc.Height >> mip)};
}

} // namespace

HRESULT context::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                     D3D11_MAPPED_SUBRESOURCE* mapped) {
    guard entered(*this);
    if (!entered) return E_FAIL;
    if (logging()) log_call("Map(" + std::to_string(subresource) + ", " + std::to_string(type) + ")");
    // Cleared before the checks, so a failed call leaves a null data pointer and zero pitches.
    if (mapped != nullptr) *mapped = {};
    if (m_deferred) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_MAP_DEFERRED_NOT_SUPPORTED",
               "Map: mapping on a deferred context is not supported by the software device");
        return E_NOTIMPL;
    }
    if (faults::take("Map")) return static_cast<HRESULT>(GetLastError());
    // Counts attempts that reach the checks, including those that map_checked then refuses.
    ++m_counters.maps;
    return map_checked(resource, subresource, type, flags, mapped);
}

HRESULT context::map_checked(ID3D11Resource* resource, UINT subresource, D3D11_MAP type,
                             UINT flags, D3D11_MAPPED_SUBRESOURCE* mapped) {
    if (resource == nullptr || mapped == nullptr) return E_INVALIDARG;
    resource_storage& storage = storage_of(resource);
    // The index is tested before anything uses it, and any flag other than DO_NOT_WAIT is refused.
    // An accepted DO_NOT_WAIT changes nothing further on.
    if (subresource >= storage.subresource_count() || (flags & ~D3D11_MAP_FLAG_DO_NOT_WAIT) != 0 ||
        !map_allowed(storage, type, state().runtime().has_11_1)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_MAP_INVALIDMAPTYPE",
               "Map: the map type does not fit the resource's usage and access");
        return E_INVALIDARG;
    }
    // Marks the subresource as mapped, so it comes after the other checks: no failure follows it
    // that would have to undo the mark.
    if (!storage.begin_map(subresource)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_MAP_ALREADYMAPPED",
               "Map: the subresource is already mapped");
        return E_INVALIDARG;
    }
    subresource_memory& memory = storage.subresource(subresource);
    if (type == D3D11_MAP_WRITE_DISCARD) {
        // The old contents are gone: a pending clear need not be written.
        memory.fill.pending = false;
        if (state().runtime().strict_discard) {
            std::memset(memory.bytes(), static_cast<int>(discarded_byte), memory.size());
        }
    } else {
        // The other map types let the caller see or keep existing contents, so a clear still
        // pending must be written to memory before the pointer is handed out.
        storage.materialise(subresource);
    }
    *mapped = {memory.bytes(), memory.row_pitch(), memory.depth_pitch()};
    // A mapped resource that is bound is a draw-time error, so the next draw has to run the state
    // checks again.
    m_validated = false;
    return S_OK;
}

void context::Unmap(ID3D11Resource* resource, UINT subresource) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("Unmap(" + std::to_string(subresource) + ")");
    // Map always fails on a deferred context, so there is nothing to undo there and the call is
    // ignored without a message.
    if (m_deferred || resource == nullptr) return;
    resource_storage& storage = storage_of(resource);
    // The range test runs first, so end_map is only called with a valid index.
    if (subresource >= storage.subresource_count() || !storage.end_map(subresource)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_UNMAP_NOTMAPPED",
               "Unmap: the subresource is not mapped");
        return;
    }
    // The resource may have been what made the last check fail, so the state is checked anew.
    m_validated = false;
}

void context::UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box,
                                const void* data, UINT row_pitch, UINT) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("UpdateSubresource(" + std::to_string(subresource) + ")");
    if (m_deferred) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_UPDATESUBRESOURCE_DEFERRED_NOT_SUPPORTED",
               "UpdateSubresource: updates on a deferred context are not supported by the "
               "software device; the call is dropped");
        return;
    }
    update_checked(resource, subresource, box, data, row_pitch);
}

// Checks run from arguments to box to constant-buffer rules, and memory is touched only after the
// last one, so a dropped update leaves the resource unchanged. Null arguments and empty boxes
// return without a message.
void context::update_checked(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box,
                             const void* data, UINT row_pitch) {
    if (resource == nullptr || data == nullptr) return;
    if (box != nullptr && empty_box(*box)) return;
    resource_storage& storage = storage_of(resource);
    if (storage.usage() != D3D11_USAGE_DEFAULT || subresource >= storage.subresource_count()) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_UPDATESUBRESOURCE_INVALIDDESTINATIONSTATE",
               "UpdateSubresource: only default-usage resources take updates; the call is dropped");
        return;
    }
    const auto [width, height] = extent_of(resource, subresource);
    const D3D11_BOX whole{0, 0, 0, width, height, 1};
    const D3D11_BOX area = box != nullptr ? *box : whole;
    // The box is known not to be empty, so testing the far edges also bounds the near ones. A back
    // edge of at most 1 leaves a front of 0.
    if (area.right > width || area.bottom > height || area.back > 1) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_UPDATESUBRESOURCE_INVALIDDESTINATIONBOX",
               "UpdateSubresource: the box leaves the subresource; the call is dropped");
        return;
    }
    const bool constants = (storage.bind_flags() & D3D11_BIND_CONSTANT_BUFFER) != 0;
    // Only a box that covers less than the full width is partial. A null box, or one from 0 to
    // ByteWidth, passes on either runtime.
    const bool partial = area.left != 0 || area.right != width;
    // On the 11.1 runtime a box from 16 to 48 passes, while one from 8 to 24 is dropped because
    // its edges are not multiples of 16.
    if (constants && partial &&
        (!state().runtime().has_11_1 || area.left % 16 != 0 || area.right % 16 != 0)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_UPDATESUBRESOURCE_PARTIAL_CONSTANT_BUFFER",
               "UpdateSubresource: a partial constant-buffer update needs the 11.1 runtime and "
               "16-byte alignment; the call is dropped");
        return;
    }
    // A pending clear goes to memory first; written afterwards it would cover the new data, and
    // left out it would be missing around a partial box.
    storage.materialise(subresource);
    subresource_memory& memory = storage.subresource(subresource);
    const auto* source = static_cast<const std::byte*>(data);
    if (storage.format() == DXGI_FORMAT_UNKNOWN) {
        std::memcpy(memory.bytes() + area.left, source, area.right - area.left);
        return;
    }
    const dxgi_format_info* info = find_format_info(storage.format());
    // Compressed formats store 4 by 4 texel blocks, so offsets and rows are counted in blocks and
    // info->bytes is the size of one block.
    const UINT block = info->block_compressed ? 4 : 1;
    const UINT64 column = UINT64{area.left / block} * info->bytes;
    const UINT64 bytes = row_bytes(storage.format(), area.right - area.left);
    const UINT first_row = area.top / block;
    // Rounds up so that a partly covered block row is still copied. With 4-texel blocks, top 4 and
    // bottom 10, the first row is 1 and (6 + 3) / 4 gives 2 rows.
    const UINT rows = (area.bottom - area.top + block - 1) / block;
    // Copied row by row because the source pitch and the pitch of the subresource can differ. The
    // source pointer stands for the box's corner, so only the destination gets the column and
    // first-row offsets.
    for (UINT r = 0; r < rows; ++r) {
        std::memcpy(memory.bytes() + UINT64{first_row + r} * memory.row_pitch() + column,
                    source + UINT64{r} * row_pitch, bytes);
    }
}

void context::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("ClearRenderTargetView");
    if (view == nullptr || colour == nullptr) return;
    // The colour is copied by value, so a recorded clear doesn't depend on the caller's array
    // after the call returns.
    std::array<FLOAT, 4> values{};
    std::copy_n(colour, 4, values.begin());
    render_target_view* target = as_render_target(view);
    if (m_deferred) {
        // The record stores a plain pointer to the view, so keep is called for it before the
        // record is written.
        keep(target);
        *record<clear_render_target_record>(command::clear_render_target, shader_stage_index::pixel) =
            {target, values};
        return;
    }
    clear_render_target(target, values);
}

// Shared by the immediate call and the replay. It clears each subresource the view covers, so the
// view must not be null; ClearRenderTargetView has sifted those out.
void context::clear_render_target(render_target_view* view, const std::array<FLOAT, 4>& colour) {
    view->for_each_subresource([&](UINT index) { view->storage().clear(index, colour); });
}

void context::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth,
                                    UINT8 stencil) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("ClearDepthStencilView(" + std::to_string(flags) + ")");
    if (view == nullptr) return;
    depth_stencil_view* target = as_depth_stencil(view);
    if (m_deferred) {
        keep(target);
        *record<clear_depth_stencil_record>(command::clear_depth_stencil, shader_stage_index::pixel) =
            {target, flags, depth, stencil, 0};
        return;
    }
    clear_depth_stencil(target, flags, depth, stencil);
}

void context::clear_depth_stencil(depth_stencil_view* view, UINT flags, FLOAT depth, UINT8 stencil) {
    view->for_each_subresource(
        [&](UINT index) { view->storage().clear_depth_stencil(index, flags, depth, stencil); });
}

void context::DiscardView(ID3D11View* view) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("DiscardView");
    if (view == nullptr) return;
    if (m_deferred) {
        keep(view);
        record<object_record>(command::discard_view, shader_stage_index::pixel)->object = view;
        return;
    }
    discard(view);
}

// The discard is counted in either mode, but memory changes only with strict_discard. The fill
// then covers every subresource of the resource behind the view.
void context::discard(ID3D11View* view) {
    ++m_counters.discards;
    if (!state().runtime().strict_discard) return;
    // GetResource hands back a counted reference, which the com_ptr releases on return.
    com_ptr<ID3D11Resource> resource;
    view->GetResource(resource.receive());
    resource_storage& storage = storage_of(resource.get());
    for (UINT i = 0; i < storage.subresource_count(); ++i) {
        subresource_memory& memory = storage.subresource(i);
        // The pending clear is dropped first; if it stayed, it could later be written over the
        // fill pattern.
        memory.fill.pending = false;
        std::memset(memory.bytes(), static_cast<int>(discarded_byte), memory.size());
    }
}

} // namespace win32::d3d11
