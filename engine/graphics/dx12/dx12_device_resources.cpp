// The device's buffers, textures and views, and the uploads that fill them through the ring.
#include <cstring>
#include <optional>

#include "engine/core/format.h"
#include "engine/graphics/dx12/dx12_conversions.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_resources.h"
#include "engine/graphics/dx12/native_utility.h"
#include "engine/graphics/view_descs.h"

namespace vyre::graphics::dx12 {

namespace {

using namespace win32;

constexpr char error_file[] = "dx12_device";

template <typename T, typename Handle>
T* native_of(Handle handle) {
    return static_cast<T*>(handle.pointer);
}

D3D12_HEAP_PROPERTIES heap_properties(D3D12_HEAP_TYPE type) {
    return {type, D3D12_CPU_PAGE_PROPERTY_UNKNOWN, D3D12_MEMORY_POOL_UNKNOWN, 1, 1};
}

D3D12_RESOURCE_DESC buffer_resource_desc(UINT64 size) {
    return {D3D12_RESOURCE_DIMENSION_BUFFER, 0, size, 1, 1, 1, DXGI_FORMAT_UNKNOWN, {1, 0},
            D3D12_TEXTURE_LAYOUT_ROW_MAJOR, D3D12_RESOURCE_FLAG_NONE};
}

bool is_block_compressed(DXGI_FORMAT format) {
    return (format >= 70 && format <= 84) || (format >= 94 && format <= 99);
}

// A render-target or depth-stencil view with its slot, taken from the heap's free list.
std::unique_ptr<dx12_view> target_view(view_kind kind, dx12_resource* resource, descriptor_heap& heap) {
    auto view = std::make_unique<dx12_view>();
    view->kind = kind;
    view->resource = resource;
    view->slot = heap.acquire();
    view->handle = heap.cpu(view->slot);
    return view;
}

bool is_array(std::uint32_t dimension) {
    return dimension == view_dimension::texture_2d_array || dimension == view_dimension::texture_2d_ms_array;
}

// A view past the texture's mips or slices would be written silently wrong: refused here.
void check_view_range(const D3D12_RESOURCE_DESC& resource, std::uint32_t dimension, std::uint32_t mip,
                      std::uint32_t first_slice, std::uint32_t slices) {
    if (resource.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER) return;
    const std::uint32_t total = resource.DepthOrArraySize;
    const std::uint32_t count = slices == view_all ? (first_slice < total ? total - first_slice : 0) : slices;
    const bool slices_fit = !is_array(dimension) || (first_slice < total && count > 0 && count <= total - first_slice);
    if (mip >= resource.MipLevels || !slices_fit) {
        VYRE_DX12_FAIL(format_message("View of mip %1% and slices %2% to %3% outside a texture of %4% mips and %5% slices",
                                      mip, first_slice, std::uint64_t{first_slice} + count, resource.MipLevels, total));
    }
}

UINT round_to_block(UINT extent) { return extent < 4 ? 4 : (extent + 3) / 4 * 4; }

// Writes through the resource's persistent mapping (UPLOAD and READBACK heaps).
void write_mapped(dx12_resource& resource, std::uint64_t offset, const void* data, std::uint64_t size) {
    void* upload_data = nullptr;
    VYRE_DX12_CHECK(resource.data->Map(0, nullptr, &upload_data), "upload_buffer->Map(0, nullptr, &upload_data)");
    std::memcpy(static_cast<std::byte*>(upload_data) + offset, data, size);
    resource.data->Unmap(0, nullptr);
}

} // namespace

std::unique_ptr<dx12_resource> dx12_device::new_resource() {
    auto made = std::make_unique<dx12_resource>();
    made->serial = m_next_serial++;
    return made;
}

upload_allocation dx12_device::upload_space(std::uint64_t size, std::uint32_t alignment, ID3D12Resource*& source) {
    if (size <= m_upload_buffer.capacity()) {
        const upload_allocation allocation = m_upload_buffer.allocate(size, alignment);
        source = m_upload_buffer.native();
        return allocation;
    }
    // Larger than the whole ring: a buffer of its own, held until the device pair that
    // copies out of it has finished.
    dedicated_upload upload;
    const D3D12_HEAP_PROPERTIES heap_props = heap_properties(D3D12_HEAP_TYPE_UPLOAD);
    const D3D12_RESOURCE_DESC native_desc = buffer_resource_desc(size);
    VYRE_DX12_CHECK(m_native->CreateCommittedResource(&heap_props, D3D12_HEAP_FLAG_NONE, &native_desc,
                                                      D3D12_RESOURCE_STATE_GENERIC_READ, nullptr,
                                                      IID_PPV_ARGS(upload.buffer.receive())),
                    "m_native->CreateCommittedResource(&heap_props, D3D12_HEAP_FLAG_NONE, &native_desc, "
                    "D3D12_RESOURCE_STATE_GENERIC_READ, nullptr, IID_PPV_ARGS(upload.buffer.receive()))");
    void* mapped = nullptr;
    VYRE_DX12_CHECK(upload.buffer->Map(0, nullptr, &mapped), "upload.buffer->Map(0, nullptr, &mapped)");
    upload.pair = static_cast<std::size_t>(m_allocator_lists.current_index());
    upload.value = m_allocator_lists.at(upload.pair).fence_value + 1;
    source = upload.buffer.get();
    m_dedicated_uploads.push_back(std::move(upload));
    return {static_cast<std::byte*>(mapped), size, 0};
}

native_buffer dx12_device::create_buffer(const buffer_desc& desc, const subresource_data* initial) {
    require_device();
    std::unique_ptr<dx12_resource> buffer = new_resource();
    std::uint64_t size = desc.byte_size;
    if ((desc.bind_flags & bind_flags::constant_buffer) != 0 && size < 256) size = 256;
    buffer->heap_type = native_heap_type_for_usage(desc.usage);
    // Readback buffers live in COPY_DEST and never change state; upload buffers in GENERIC_READ.
    buffer->current_usage = buffer->heap_type == D3D12_HEAP_TYPE_UPLOAD     ? D3D12_RESOURCE_STATE_GENERIC_READ
                            : buffer->heap_type == D3D12_HEAP_TYPE_READBACK ? D3D12_RESOURCE_STATE_COPY_DEST
                                                                            : D3D12_RESOURCE_STATE_COMMON;
    const D3D12_HEAP_PROPERTIES heap_props = heap_properties(buffer->heap_type);
    const D3D12_RESOURCE_DESC native_desc = buffer_resource_desc(size);
    VYRE_DX12_CHECK(m_native->CreateCommittedResource(&heap_props, D3D12_HEAP_FLAG_NONE, &native_desc,
                                                      buffer->current_usage, nullptr, __uuidof(ID3D12Resource),
                                                      reinterpret_cast<void**>(buffer->data.receive())),
                    "m_native->CreateCommittedResource(&heap_props, D3D12_HEAP_FLAG_NONE, &native_desc, "
                    "buffer->current_usage, nullptr, __uuidof(ID3D12Resource), "
                    "reinterpret_cast<void**>(buffer->data.receive()))");
    buffer->gpu_address = buffer->data->GetGPUVirtualAddress();
    buffer->size = size;
    if (initial != nullptr && initial->data != nullptr) {
        if (buffer->heap_type != D3D12_HEAP_TYPE_DEFAULT) {
            write_mapped(*buffer, 0, initial->data, desc.byte_size);
        } else {
            ID3D12Resource* source = nullptr;
            const upload_allocation allocation = upload_space(size, 16, source);
            std::memcpy(allocation.cpu, initial->data, desc.byte_size);
            transition_resource(m_command_list, *buffer, D3D12_RESOURCE_STATE_COPY_DEST);
            m_command_list->CopyBufferRegion(buffer->data.get(), 0, source, allocation.offset, size);
        }
    }
    if (buffer->heap_type == D3D12_HEAP_TYPE_DEFAULT && buffer->current_usage != D3D12_RESOURCE_STATE_GENERIC_READ) {
        transition_resource(m_command_list, *buffer, D3D12_RESOURCE_STATE_GENERIC_READ);
    }
    return {m_resources.add(std::move(buffer))};
}

void dx12_device::update_buffer(native_buffer handle, std::uint32_t offset, std::uint32_t size, const void* data) {
    if (data == nullptr) return;
    require_device();
    dx12_resource& buffer = *native_of<dx12_resource>(handle);
    if (std::uint64_t{offset} + size > buffer.size) {
        VYRE_DX12_FAIL(format_message("update_buffer of bytes %1% to %2% outside a buffer of %3% bytes", offset,
                                      std::uint64_t{offset} + size, buffer.size));
    }
    // An upload-heap buffer stays in GENERIC_READ and is written by the CPU.
    if (buffer.heap_type != D3D12_HEAP_TYPE_DEFAULT) return write_mapped(buffer, offset, data, size);
    ID3D12Resource* source = nullptr;
    const upload_allocation allocation = upload_space(size, 16, source);
    std::memcpy(allocation.cpu, data, size);
    const D3D12_RESOURCE_STATES saved = buffer.current_usage;
    if (saved != D3D12_RESOURCE_STATE_COPY_DEST) transition_resource(m_command_list, buffer, D3D12_RESOURCE_STATE_COPY_DEST);
    m_command_list->CopyBufferRegion(buffer.data.get(), offset, source, allocation.offset, size);
    if (saved != D3D12_RESOURCE_STATE_COPY_DEST) transition_resource(m_command_list, buffer, saved);
}

native_texture dx12_device::create_texture(const texture_desc& desc, const subresource_data* initial) {
    require_device();
    std::unique_ptr<dx12_resource> texture_resource = new_resource();
    const D3D12_RESOURCE_DESC resource_desc = texture_resource_desc(desc);
    const std::optional<D3D12_CLEAR_VALUE> clear_value = optimised_clear_value(resource_desc);
    const D3D12_CLEAR_VALUE* pclear_value_hint = clear_value ? &*clear_value : nullptr;
    const D3D12_HEAP_PROPERTIES heap_properties_value = heap_properties(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_HEAP_PROPERTIES* heap = &heap_properties_value;
    VYRE_DX12_CHECK(m_native->CreateCommittedResource(heap, D3D12_HEAP_FLAG_NONE, &resource_desc,
                                                      D3D12_RESOURCE_STATE_COMMON, pclear_value_hint,
                                                      IID_PPV_ARGS(texture_resource->data.receive())),
                    "m_native->CreateCommittedResource(&heap_properties, D3D12_HEAP_FLAG_NONE, &resource_desc, "
                    "D3D12_RESOURCE_STATE_COMMON, pclear_value_hint, IID_PPV_ARGS(texture_resource->data.receive()))");
    if (initial != nullptr && initial[0].data != nullptr) upload_texture(*texture_resource, desc, initial);
    return {m_resources.add(std::move(texture_resource))};
}

void dx12_device::upload_texture(dx12_resource& texture, const texture_desc& desc, const subresource_data* initial) {
    // Every mip of every slice; a mip count of 0 (the full chain) is resolved by the resource.
    const D3D12_RESOURCE_DESC resolved = texture.data->GetDesc();
    const UINT count = UINT{resolved.MipLevels} * resolved.DepthOrArraySize;
    std::vector<D3D12_PLACED_SUBRESOURCE_FOOTPRINT> footprints(count);
    std::vector<UINT> rows(count);
    std::vector<UINT64> row_sizes(count);
    UINT64 total = 0;
    m_native->GetCopyableFootprints(&resolved, 0, count, 0, footprints.data(), rows.data(), row_sizes.data(), &total);
    ID3D12Resource* source = nullptr;
    const upload_allocation allocation = upload_space(total, D3D12_TEXTURE_DATA_PLACEMENT_ALIGNMENT, source);
    for (UINT i = 0; i < count; ++i) {
        // The given row pitch when it holds a row, else rows packed tightly.
        const UINT64 source_pitch = initial[i].row_pitch >= row_sizes[i] ? initial[i].row_pitch : row_sizes[i];
        const auto* from = static_cast<const std::byte*>(initial[i].data);
        for (UINT r = 0; r < rows[i]; ++r) {
            std::memcpy(allocation.cpu + footprints[i].Offset + UINT64{r} * footprints[i].Footprint.RowPitch,
                        from + r * source_pitch, row_sizes[i]);
        }
    }
    transition_resource(m_command_list, texture, D3D12_RESOURCE_STATE_COPY_DEST);
    for (UINT i = 0; i < count; ++i) {
        D3D12_TEXTURE_COPY_LOCATION destination{texture.data.get(), D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX, {}};
        destination.SubresourceIndex = i;
        D3D12_TEXTURE_COPY_LOCATION from{source, D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT, {}};
        from.PlacedFootprint = footprints[i];
        from.PlacedFootprint.Offset += allocation.offset;
        if (is_block_compressed(resolved.Format)) {
            from.PlacedFootprint.Footprint.Width = round_to_block(from.PlacedFootprint.Footprint.Width);
            from.PlacedFootprint.Footprint.Height = round_to_block(from.PlacedFootprint.Footprint.Height);
        }
        m_command_list->CopyTextureRegion(&destination, 0, 0, 0, &from, nullptr);
    }
    const D3D12_RESOURCE_STATES final_state = state_for_binding(desc.bind_flags);
    if (final_state != texture.current_usage) transition_resource(m_command_list, texture, final_state);
}

native_texture dx12_device::wrap_texture(com_ptr<ID3D12Resource> resource) {
    std::unique_ptr<dx12_resource> record = new_resource();
    record->data = std::move(resource);
    return {m_resources.add(std::move(record))};
}

void dx12_device::destroy_buffer(native_buffer buffer) { m_resources.take(buffer.pointer); }

void dx12_device::destroy_texture(native_texture texture) { m_resources.take(texture.pointer); }

native_render_target_view dx12_device::create_render_target_view(const native_resource& resource,
                                                                 const render_target_view_desc* desc) {
    require_device();
    dx12_resource* target = native_of<dx12_resource>(resource);
    std::optional<D3D12_RENDER_TARGET_VIEW_DESC> native_desc;
    if (desc != nullptr) {
        const D3D12_RESOURCE_DESC viewed = target->data->GetDesc();
        check_view_range(viewed, desc->dimension, desc->mip_slice, desc->first_array_slice, desc->array_size);
        native_desc = render_target_view(*desc, viewed);
    }
    // The slot is taken only once the view is known to be good.
    std::unique_ptr<dx12_view> view = target_view(view_kind::render_target, target, m_rtv_descriptor_heap);
    m_native->CreateRenderTargetView(target->data.get(), native_desc ? &*native_desc : nullptr, view->handle);
    return {m_views.add(std::move(view))};
}

native_depth_stencil_view dx12_device::create_depth_stencil_view(const native_resource& resource,
                                                                 const depth_stencil_view_desc* desc) {
    require_device();
    dx12_resource* target = native_of<dx12_resource>(resource);
    std::optional<D3D12_DEPTH_STENCIL_VIEW_DESC> native_desc;
    if (desc != nullptr) {
        const D3D12_RESOURCE_DESC viewed = target->data->GetDesc();
        check_view_range(viewed, desc->dimension, desc->mip_slice, desc->first_array_slice, desc->array_size);
        native_desc = depth_stencil_view(*desc, viewed);
    }
    // The slot is taken only once the view is known to be good.
    std::unique_ptr<dx12_view> view = target_view(view_kind::depth_stencil, target, m_dsv_descriptor_heap);
    m_native->CreateDepthStencilView(target->data.get(), native_desc ? &*native_desc : nullptr, view->handle);
    return {m_views.add(std::move(view))};
}

native_shader_resource_view dx12_device::create_shader_resource_view(const native_resource& resource,
                                                                     const shader_resource_view_desc* desc) {
    require_device();
    auto view = std::make_unique<dx12_view>();
    view->kind = view_kind::shader_resource;
    view->resource = native_of<dx12_resource>(resource);
    std::memset(static_cast<void*>(&view->record), 0, sizeof view->record);
    view->record.resource = view->resource;
    view->record.serial = view->resource->serial;
    view->record.has_desc = desc != nullptr;
    if (desc != nullptr) {
        const D3D12_RESOURCE_DESC viewed = view->resource->data->GetDesc();
        check_view_range(viewed, desc->dimension, desc->most_detailed_mip, desc->first_array_slice, desc->array_size);
        view->record.desc = shader_resource_view(*desc, viewed);
    }
    return {m_views.add(std::move(view))};
}

void dx12_device::destroy_view(native_view view) {
    const std::unique_ptr<dx12_view> taken = m_views.take(view.pointer);
    if (!taken) return;
    if (taken->kind == view_kind::render_target) m_rtv_descriptor_heap.release(taken->slot);
    if (taken->kind == view_kind::depth_stencil) m_dsv_descriptor_heap.release(taken->slot);
}

} // namespace vyre::graphics::dx12
