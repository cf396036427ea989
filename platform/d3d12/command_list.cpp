/*
 * Turns command list calls into records in the allocator's chunks; nothing is executed here. A
 * call first checks that the list is open and logs itself, then validates its arguments, has the
 * allocator keep the objects its record names by raw pointer, and appends the record. A bad
 * argument does not stop recording: `mark` reports it, and Close returns the failure. The root
 * signature and descriptor heaps are also remembered in members, because later root calls are
 * validated against them, so those members must change together with the records.
 */
#include "platform/d3d12/command_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/d3d12/pipeline_state.h"
#include "platform/d3d12/root_signature.h"

namespace win32::d3d12 {

namespace {

// Either sign is enough: the resource flag, which also covers a format that is not itself a depth
// format, or a depth format without the flag. An unknown format counts as not depth.
bool is_depth(const resource& r) {
    const dxgi_format_info* info = find_format_info(r.desc().Format);
    return (r.desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) != 0 || (info != nullptr && info->depth);
}

// Divides instead of masking, so the alignment need not be a power of two, but it must not be
// zero. With alignment 4, 5 becomes 8 and 8 stays 8.
UINT64 align_up(UINT64 value, UINT64 alignment) { return (value + alignment - 1) / alignment * alignment; }

// Why a buffer-to-texture copy is refused, or null.
const char* texture_copy_refusal(resource* destination, UINT subresource, UINT x, UINT y, UINT z,
                                 resource* source, const D3D12_PLACED_SUBRESOURCE_FOOTPRINT& placed) {
    // Comes first because the checks below dereference both resources.
    if (destination == nullptr || destination->is_buffer() || source == nullptr || !source->is_buffer()) {
        return "the layer copies from a buffer footprint into a texture subresource only";
    }
    // Must pass before `extent(subresource)` is read further down.
    if (subresource >= destination->subresources()) return "the subresource index is past the texture's subresources";
    const D3D12_SUBRESOURCE_FOOTPRINT& footprint = placed.Footprint;
    if (placed.Offset % D3D12_TEXTURE_DATA_PLACEMENT_ALIGNMENT != 0) return "the footprint offset is not 512-aligned";
    if (footprint.RowPitch % D3D12_TEXTURE_DATA_PITCH_ALIGNMENT != 0) return "the row pitch is not 256-aligned";
    // Tried both ways round, so it is enough that one of the two formats can view the other.
    if (!is_view_format_of(footprint.Format, destination->desc().Format) &&
        !is_view_format_of(destination->desc().Format, footprint.Format)) {
        return "the footprint format does not match the texture";
    }
    const dxgi_format_info* info = find_format_info(footprint.Format);
    if (info == nullptr || footprint.Depth != 1 || footprint.Width == 0 || footprint.Height == 0) {
        return "the footprint has an unknown format or an empty extent";
    }
    // Block-compressed formats are measured in 4x4 blocks, other formats in single texels.
    const UINT block = info->block_compressed ? 4 : 1;
    const subresource_extent& extent = destination->extent(subresource);
    // The limit is the extent rounded up to whole blocks, so a 10x10 block-compressed mip accepts
    // a 12x12 footprint. The sums are made in 64 bits because x + Width could wrap in 32 bits and
    // slip under the limit.
    if (UINT64{x} + footprint.Width > align_up(extent.width, block) ||
        UINT64{y} + footprint.Height > align_up(extent.height, block) || z != 0) {
        return "the footprint is larger than the subresource";
    }
    // Given the check above, this leaves a single choice for depth: origin 0,0 and a footprint at
    // least as large as the subresource.
    if (is_depth(*destination) && (x != 0 || y != 0 || footprint.Width < extent.width || footprint.Height < extent.height)) {
        return "depth-stencil textures are copied whole";
    }
    // Sizes count blocks, rounded up: a width of 10 in a compressed format is 3 blocks, and at 8
    // bytes a block that is a 24-byte row.
    const UINT64 row_bytes = UINT64{(footprint.Width + block - 1) / block} * info->bytes;
    const UINT64 rows = (footprint.Height + block - 1) / block;
    if (row_bytes > footprint.RowPitch) return "the row pitch is below the row size";
    // The last row needs only its own bytes, not a full pitch. Offset 512, pitch 256, 4 rows of
    // 100 bytes end at 512 + 768 + 100 = 1380, so a 1380-byte buffer is enough. Height was checked
    // to be non-zero, so rows - 1 cannot wrap.
    if (placed.Offset + (rows - 1) * footprint.RowPitch + row_bytes > source->byte_size()) {
        return "the footprint reaches past the end of the source buffer";
    }
    return nullptr;
}

// Values 1 to 5 pass; 0 and everything from 6 up are refused.
bool is_known_topology(D3D_PRIMITIVE_TOPOLOGY topology) { return topology >= 1 && topology <= 5; }

} // namespace

command_list::command_list(std::shared_ptr<device_state> state, UINT64 id)
    : device_child(std::move(state)), m_id(id) {}

// Starts a new recording. The list's members change only once the allocator has accepted it, so a
// failed call leaves the list closed and still attached to its previous recording.
HRESULT command_list::open(ID3D12CommandAllocator* allocator) {
    if (allocator == nullptr) return E_INVALIDARG;
    command_allocator* target = as_command_allocator(allocator);
    recording* commands = target->open(m_id);
    if (commands == nullptr) {
        state().sink().error("COMMAND_LIST_OPEN_ALLOCATOR",
                             "the command allocator already has an open command list");
        return E_INVALIDARG;
    }
    // The list holds on to the allocator because Close and the recording calls go through it until
    // the next successful open.
    m_allocator = com_ptr<command_allocator>(target);
    m_recording = commands;
    m_closed = false;
    // Errors belong to one recording; a mark left from the last one would make the next Close
    // fail.
    m_marked = false;
    reset_bindings();
    return S_OK;
}

// Forgets the bindings used to validate root calls. With the count at 0, `root_parameter_is`
// refuses every index until a root signature is set again.
void command_list::reset_bindings() {
    m_root = nullptr;
    m_root_count = 0;
    m_resource_heap = m_sampler_heap = nullptr;
}

// The list closes and frees its allocator for another list even when the recording was marked, so
// after E_INVALIDARG the list can still be Reset. Only a second Close returns E_FAIL.
HRESULT command_list::Close() {
    if (m_closed) {
        state().sink().error("COMMAND_LIST_CLOSED", "Close: the command list is already closed");
        return E_FAIL;
    }
    m_closed = true;
    m_allocator->close();
    return m_marked ? E_INVALIDARG : S_OK;
}

// The list must be closed, though its earlier recording may still be pending, since that lives in
// the old allocator. The same allocator can be passed again without resetting it; the new
// recording is then added after the old ones.
HRESULT command_list::Reset(ID3D12CommandAllocator* allocator, ID3D12PipelineState* initial) {
    if (!m_closed) {
        state().sink().error("COMMAND_LIST_RESET_OPEN", "Reset: the command list is still open");
        return E_FAIL;
    }
    const HRESULT opened = open(allocator);
    // Goes through the public call, so the initial state is logged, kept and recorded as if the
    // application had set it. It has to follow `open`, which supplies the recording it is appended
    // to.
    if (opened == S_OK && initial != nullptr) SetPipelineState(initial);
    return opened;
}

// Returns false so that a check can report and refuse in one statement. It does not mark the list:
// a call made after Close does not change what was recorded.
bool command_list::report_closed(const char* call) {
    state().sink().error("COMMAND_LIST_CLOSED", std::string(call) + ": the command list is closed");
    return false;
}

// Reports at once but lets recording go on, so one pass can show several errors; the failure
// reaches the application as Close's result. Returns nothing, so a void call can end with `return
// mark(...)`.
void command_list::mark(const char* id, const std::string& text) {
    m_marked = true;
    state().sink().error(id, "command list " + std::to_string(m_id) + ", " + text);
}

// A negative index means the call has none: "ClearState" is logged bare, while a root call on
// parameter 2 gets "(2)" after its name.
void command_list::write_call_log(const char* call, INT64 index) {
    m_call_log.push_back(index < 0 ? std::string(call) : std::string(call) + "(" + std::to_string(index) + ")");
}

// The clear record comes before the new pipeline state's record; the other way round, replaying
// them in order would wipe the state just set. The remembered bindings are dropped too, so root
// calls need a new root signature first.
void command_list::ClearState(ID3D12PipelineState* pipeline_state) {
    if (!recording_open("ClearState")) return;
    log_call("ClearState");
    *append<UINT>(command::clear_state) = 0;
    reset_bindings();
    if (pipeline_state != nullptr) SetPipelineState(pipeline_state);
}

void command_list::DrawInstanced(UINT vertex_count, UINT instance_count, UINT start_vertex, UINT) {
    if (!recording_open("DrawInstanced")) return;
    log_call("DrawInstanced");
    // Zero instances draw nothing, so the call is logged but leaves no record.
    if (instance_count == 0) return;
    *append<draw_record>(command::draw) = {vertex_count, start_vertex, 0, false};
}

// Shares the draw record with DrawInstanced; the last field tells the two apart, true meaning that
// the first two fields count indices and not vertices.
void command_list::DrawIndexedInstanced(UINT index_count, UINT instance_count, UINT start_index,
                                        INT base_vertex, UINT) {
    if (!recording_open("DrawIndexedInstanced")) return;
    log_call("DrawIndexedInstanced");
    if (instance_count == 0) return;
    *append<draw_record>(command::draw) = {index_count, start_index, base_vertex, true};
}

void command_list::CopyBufferRegion(ID3D12Resource* destination, UINT64 destination_offset,
                                    ID3D12Resource* source, UINT64 source_offset, UINT64 byte_count) {
    if (!recording_open("CopyBufferRegion")) return;
    log_call("CopyBufferRegion");
    resource* to = as_resource(destination);
    resource* from = as_resource(source);
    if (to == nullptr || from == nullptr || !to->is_buffer() || !from->is_buffer()) {
        return mark("COPYBUFFERREGION_INVALIDRESOURCE", "CopyBufferRegion: both resources must be buffers");
    }
    // Compares with the space left instead of adding offset and count, which could wrap. In a
    // 256-byte buffer, offset 192 leaves 64, so 64 bytes pass and 65 do not. The offset test must
    // come first, or the subtraction itself would wrap. An offset right at the end is accepted
    // with a count of 0.
    if (destination_offset > to->byte_size() || byte_count > to->byte_size() - destination_offset ||
        source_offset > from->byte_size() || byte_count > from->byte_size() - source_offset) {
        return mark("COPYBUFFERREGION_INVALIDRANGE", "CopyBufferRegion: the range reaches past a buffer's end");
    }
    if (to == from) return mark("COPYBUFFERREGION_SAMERESOURCE", "CopyBufferRegion: source and destination are one buffer");
    // The record stores raw pointers, so the allocator's references keep both buffers alive until
    // it is reset, even if the application releases them sooner.
    m_allocator->keep(to);
    m_allocator->keep(from);
    *append<copy_buffer_record>(command::copy_buffer) = {to, from, destination_offset, source_offset, byte_count};
}

void command_list::CopyTextureRegion(const D3D12_TEXTURE_COPY_LOCATION* destination, UINT x, UINT y,
                                     UINT z, const D3D12_TEXTURE_COPY_LOCATION* source,
                                     const D3D12_BOX* source_box) {
    if (!recording_open("CopyTextureRegion")) return;
    log_call("CopyTextureRegion");
    // The location types are tested before anything else is read, because SubresourceIndex and
    // PlacedFootprint share a union and only the member that Type names is valid.
    if (destination == nullptr || source == nullptr || source_box != nullptr ||
        destination->Type != D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX ||
        source->Type != D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT) {
        return mark("COPYTEXTUREREGION_INVALIDLOCATION",
                    "CopyTextureRegion: the layer copies whole buffer footprints into subresources");
    }
    resource* to = as_resource(destination->pResource);
    resource* from = as_resource(source->pResource);
    // Null resources are let through to here, since `texture_copy_refusal` tests for them first; a
    // null answer means the copy is accepted.
    if (const char* reason = texture_copy_refusal(to, destination->SubresourceIndex, x, y, z, from,
                                                  source->PlacedFootprint)) {
        return mark("COPYTEXTUREREGION_INVALIDFOOTPRINT", std::string("CopyTextureRegion: ") + reason);
    }
    m_allocator->keep(to);
    m_allocator->keep(from);
    *append<copy_texture_record>(command::copy_texture) = {to, from, source->PlacedFootprint,
                                                           destination->SubresourceIndex};
}

void command_list::IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY topology) {
    if (!recording_open("IASetPrimitiveTopology")) return;
    log_call("IASetPrimitiveTopology");
    if (!is_known_topology(topology)) {
        return mark("SETPRIMITIVETOPOLOGY_INVALID", "IASetPrimitiveTopology: unknown topology");
    }
    *append<UINT>(command::topology) = topology;
}

// Up to 16 viewports are accepted, but only the first is recorded. A count of 0 is valid and
// records nothing.
void command_list::RSSetViewports(UINT count, const D3D12_VIEWPORT* viewports) {
    if (!recording_open("RSSetViewports")) return;
    log_call("RSSetViewports");
    if (count > D3D12_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (count > 0 && viewports == nullptr)) {
        return mark("RSSETVIEWPORTS_INVALID", "RSSetViewports: more than 16 viewports or none given");
    }
    if (count > 0) *append<D3D12_VIEWPORT>(command::viewport) = viewports[0];
}

// Follows RSSetViewports: the first rectangle is recorded, and a count of 0 leaves no record.
void command_list::RSSetScissorRects(UINT count, const D3D12_RECT* rects) {
    if (!recording_open("RSSetScissorRects")) return;
    log_call("RSSetScissorRects");
    if (count > D3D12_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (count > 0 && rects == nullptr)) {
        return mark("RSSETSCISSORRECTS_INVALID", "RSSetScissorRects: more than 16 rectangles or none given");
    }
    if (count > 0) *append<D3D12_RECT>(command::scissor) = rects[0];
}

void command_list::OMSetBlendFactor(const FLOAT factor[4]) {
    if (!recording_open("OMSetBlendFactor")) return;
    log_call("OMSetBlendFactor");
    // A null factor is valid and stands for 1, 1, 1, 1, so the record always holds four usable
    // values.
    auto* record = append<std::array<float, 4>>(command::blend_factor);
    *record = factor != nullptr ? std::array<float, 4>{factor[0], factor[1], factor[2], factor[3]}
                                : std::array<float, 4>{1, 1, 1, 1};
}

void command_list::OMSetStencilRef(UINT reference) {
    if (!recording_open("OMSetStencilRef")) return;
    log_call("OMSetStencilRef");
    *append<UINT>(command::stencil_reference) = reference;
}

void command_list::SetPipelineState(ID3D12PipelineState* pipeline_state) {
    if (!recording_open("SetPipelineState")) return;
    log_call("SetPipelineState");
    // Null is an error only when the application passes it here; ClearState and Reset treat it as
    // "no initial state" and skip this call.
    if (pipeline_state == nullptr) return mark("SETPIPELINESTATE_NULL", "SetPipelineState: no pipeline state");
    m_allocator->keep(pipeline_state);
    *append<d3d12::pipeline_state*>(command::set_pipeline_state) = as_pipeline_state(pipeline_state);
}

// Checks what can be known while recording. Whether the resource really is in StateBefore is not
// compared here, since that depends on the work that runs ahead of this list.
bool command_list::check_barrier(const D3D12_RESOURCE_BARRIER& barrier) {
    if (barrier.Type != D3D12_RESOURCE_BARRIER_TYPE_TRANSITION || barrier.Flags != D3D12_RESOURCE_BARRIER_FLAG_NONE) {
        mark("RESOURCE_BARRIER_INVALID_TYPE", "ResourceBarrier: the layer serves whole transition barriers only");
        return false;
    }
    const D3D12_RESOURCE_TRANSITION_BARRIER& transition = barrier.Transition;
    resource* target = as_resource(transition.pResource);
    std::string reason;
    // The first failing test supplies the reason. The null test leads because the later ones read
    // the target's heap type and description.
    if (target == nullptr) {
        reason = "no resource";
    } else if (transition.Subresource != D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES) {
        reason = "the layer transitions all subresources at once only";
    } else if (target->heap_type() != D3D12_HEAP_TYPE_DEFAULT) {
        reason = "resources on UPLOAD and READBACK heaps cannot change state";
    } else if (transition.StateBefore == transition.StateAfter) {
        // Both states are then checked against the resource's description, where a null from
        // `state_refusal` means the state is allowed. The prefix tells the reader which of the two
        // was wrong.
        reason = "the before and after states are the same";
    } else if (const char* refusal = state_refusal(target->desc(), transition.StateBefore)) {
        reason = std::string("before state: ") + refusal;
    } else if (const char* refusal_after = state_refusal(target->desc(), transition.StateAfter)) {
        reason = std::string("after state: ") + refusal_after;
    }
    if (reason.empty()) return true;
    mark("RESOURCE_BARRIER_INVALID", "ResourceBarrier: " + reason);
    return false;
}

void command_list::ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) {
    if (!recording_open("ResourceBarrier")) return;
    log_call("ResourceBarrier");
    if (count > 0 && barriers == nullptr) return mark("RESOURCE_BARRIER_NULL", "ResourceBarrier: no barriers given");
    for (UINT i = 0; i < count; ++i) {
        // A refused barrier is left out, but the rest are still checked and recorded, so one call
        // can report several bad barriers.
        if (!check_barrier(barriers[i])) continue;
        const D3D12_RESOURCE_TRANSITION_BARRIER& transition = barriers[i].Transition;
        resource* target = as_resource(transition.pResource);
        m_allocator->keep(target);
        *append<barrier_record>(command::barrier) = {target, transition.StateBefore, transition.StateAfter};
    }
}

void command_list::SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) {
    if (!recording_open("SetDescriptorHeaps")) return;
    log_call("SetDescriptorHeaps");
    // Collected in a local first, so a refused call leaves the heaps set earlier in force, both in
    // the members and in the records.
    set_heaps_record set;
    for (UINT i = 0; i < count && heaps != nullptr; ++i) {
        auto* heap = static_cast<descriptor_heap*>(heaps[i]);
        if (heap == nullptr || !heap->shader_visible() ||
            (heap->type() != D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV && heap->type() != D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER)) {
            return mark("SETDESCRIPTORHEAPS_INVALID", "SetDescriptorHeaps: heaps must be shader-visible CBV_SRV_UAV or SAMPLER heaps");
        }
        // A reference to the matching pointer in `set`, so one test and one assignment serve both
        // types.
        descriptor_heap*& slot = heap->type() == D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER ? set.samplers : set.resources;
        if (slot != nullptr) return mark("SETDESCRIPTORHEAPS_INVALID", "SetDescriptorHeaps: two heaps of one type");
        slot = heap;
    }
    // A null array skips the loop, so a non-zero count without an array is caught here. Of three
    // valid heaps, two must share a type, which the loop has already refused.
    if (count > 2 || (count > 0 && heaps == nullptr)) {
        return mark("SETDESCRIPTORHEAPS_INVALID", "SetDescriptorHeaps: at most one heap per type");
    }
    // A type that was not given stays null: `keep` ignores it, and the heap set before for that
    // type is unbound. A count of 0 therefore unbinds both.
    m_allocator->keep(set.resources);
    m_allocator->keep(set.samplers);
    m_resource_heap = set.resources;
    m_sampler_heap = set.samplers;
    *append<set_heaps_record>(command::set_heaps) = set;
}

// Null is valid and unbinds the signature. The parameter types are copied into a flat array so
// that each root call can be checked with one comparison; a signature with a table and a constant
// buffer gives a count of 2, making index 2 invalid.
void command_list::SetGraphicsRootSignature(ID3D12RootSignature* signature) {
    if (!recording_open("SetGraphicsRootSignature")) return;
    log_call("SetGraphicsRootSignature");
    m_allocator->keep(signature);
    m_root = signature != nullptr ? as_root_signature(signature) : nullptr;
    // Must restart at 0, or the new types would be added after those of the previous signature.
    m_root_count = 0;
    if (m_root != nullptr) {
        for (const root_parameter& parameter : m_root->layout().parameters) {
            m_root_types[m_root_count++] = static_cast<std::uint8_t>(parameter.type);
        }
    }
    *append<root_signature*>(command::set_root_signature) = m_root;
}

// The index is tested before the array is read. Without a signature the count is 0, so the first
// test always fails and the code below only has to choose the message.
bool command_list::root_parameter_is(UINT index, D3D12_ROOT_PARAMETER_TYPE type, const char* call) {
    if (index < m_root_count && m_root_types[index] == type) return true;
    if (m_root == nullptr) {
        mark("SETROOT_NO_ROOT_SIGNATURE", std::string(call) + ": no root signature is set");
    } else {
        mark("SETROOT_INVALID_PARAMETER", std::string(call) + ": root parameter " + std::to_string(index) +
                                              " is not of the kind this call sets");
    }
    return false;
}

void command_list::SetGraphicsRootDescriptorTable(UINT index, D3D12_GPU_DESCRIPTOR_HANDLE base) {
    constexpr const char* call = "SetGraphicsRootDescriptorTable";
    if (!recording_open(call)) return;
    log_call(call, index);
    if (!root_parameter_is(index, D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE, call)) return;
    // The check above proved that a signature is set and the index is in range.
    const root_parameter* parameter = &m_root->layout().parameters[index];
    // Direct3D 12 does not allow samplers in one table with other descriptors, so the first range
    // decides which heap the whole table uses.
    const bool samplers = parameter->ranges.front().type == D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER;
    descriptor_heap* heap = samplers ? m_sampler_heap : m_resource_heap;
    const decoded_handle decoded = decode_gpu_handle(heap, base);
    if (decoded.heap == nullptr) return mark("SETROOTDESCRIPTORTABLE_INVALID", std::string(call) + ": " + decoded.problem);
    // The whole table must fit, not just its first slot: in a 64-slot heap, a table of 8 may start
    // at slot 56 but not at 60, which would end at 68.
    if (UINT64{decoded.slot} + parameter->table_size > heap->size()) {
        return mark("SETROOTDESCRIPTORTABLE_INVALID", std::string(call) + ": the table reaches past the heap's end");
    }
    *append<root_argument_record>(command::root_table) = {index, decoded.slot, heap};
}

// Uses the same record as a descriptor table, with the address where a table stores its slot and a
// null heap. The address is recorded as given, without being looked up here.
void command_list::SetGraphicsRootConstantBufferView(UINT index, D3D12_GPU_VIRTUAL_ADDRESS address) {
    constexpr const char* call = "SetGraphicsRootConstantBufferView";
    if (!recording_open(call)) return;
    log_call(call, index);
    if (!root_parameter_is(index, D3D12_ROOT_PARAMETER_TYPE_CBV, call)) return;
    *append<root_argument_record>(command::root_constant_buffer) = {index, address, nullptr};
}

// A null view is valid and is recorded with its first field false and an empty view, so that
// replay can tell it from a real one.
void command_list::IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW* view) {
    if (!recording_open("IASetIndexBuffer")) return;
    log_call("IASetIndexBuffer");
    if (view != nullptr && view->Format != DXGI_FORMAT_R16_UINT && view->Format != 42) {
        return mark("SETINDEXBUFFER_INVALIDFORMAT", "IASetIndexBuffer: the format must be R16_UINT or R32_UINT");
    }
    *append<index_buffer_record>(command::index_buffer) = {view != nullptr, view != nullptr ? *view : D3D12_INDEX_BUFFER_VIEW{}};
}

void command_list::IASetVertexBuffers(UINT start_slot, UINT count, const D3D12_VERTEX_BUFFER_VIEW* views) {
    if (!recording_open("IASetVertexBuffers")) return;
    log_call("IASetVertexBuffers");
    // Added in 64 bits so that a huge start slot cannot wrap: slot 30 with 3 views gives 33 and is
    // refused, with 2 views it just fits.
    if (UINT64{start_slot} + count > D3D12_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT) {
        return mark("SETVERTEXBUFFERS_INVALIDRANGE", "IASetVertexBuffers: slots past 32");
    }
    // Each slot gets its own record. A null array records an empty view for every slot in the
    // range.
    for (UINT i = 0; i < count; ++i) {
        *append<vertex_buffer_record>(command::vertex_buffer) = {start_slot + i, views != nullptr ? views[i] : D3D12_VERTEX_BUFFER_VIEW{}};
    }
}

// Copies the descriptor's contents while recording, so the application may overwrite or reuse the
// slot straight after the call without changing this list. The target is kept because the copy
// names it by pointer. On failure the list is marked, `view` is untouched and the caller must
// return.
bool command_list::read_view(D3D12_CPU_DESCRIPTOR_HANDLE handle, descriptor_kind kind, const char* call,
                             bound_view& view) {
    const decoded_handle decoded = decode_cpu_handle(state(), handle);
    const descriptor* source = decoded.target();
    // A handle can decode well and still point at an empty slot or a view of another kind;
    // `problem` is null then, and the general message is used.
    if (source == nullptr || source->kind != kind) {
        mark("INVALID_DESCRIPTOR_HANDLE", std::string(call) + ": " +
                                              (decoded.problem != nullptr ? decoded.problem
                                                                          : "the handle is not a live view of the right kind"));
        return false;
    }
    view = {source->target, source->format, source->first_mip, source->first_slice, source->slices, source->flags};
    m_allocator->keep(source->target);
    return true;
}

void command_list::OMSetRenderTargets(UINT count, const D3D12_CPU_DESCRIPTOR_HANDLE* render_targets,
                                      BOOL single_handle_range, const D3D12_CPU_DESCRIPTOR_HANDLE* depth_stencil) {
    constexpr const char* call = "OMSetRenderTargets";
    if (!recording_open(call)) return;
    log_call(call);
    if (count > D3D12_SIMULTANEOUS_RENDER_TARGET_COUNT || (count > 0 && render_targets == nullptr)) {
        return mark("OMSETRENDERTARGETS_INVALID", "OMSetRenderTargets: more than 8 render targets or none given");
    }
    // Filled in completely before it is appended, so one bad handle means no record at all and not
    // a partial set of targets.
    set_render_targets_record set{};
    for (UINT i = 0; i < count; ++i) {
        // With a single range only the first handle is read, and the rest are stepped from it:
        // target 2 is the base plus two RTV increments. Otherwise each target has its own handle.
        D3D12_CPU_DESCRIPTOR_HANDLE handle = render_targets[single_handle_range ? 0 : i];
        if (single_handle_range) handle.ptr += SIZE_T{i} * descriptor_increment(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
        if (!read_view(handle, descriptor_kind::render_target, call, set.render_targets[i])) return;
    }
    // A count of 0 is valid, with or without a depth-stencil view, and is recorded as such.
    set.count = count;
    set.has_depth_stencil = depth_stencil != nullptr;
    if (depth_stencil != nullptr && !read_view(*depth_stencil, descriptor_kind::depth_stencil, call, set.depth_stencil)) return;
    *append<set_render_targets_record>(command::set_render_targets) = set;
}

void command_list::ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view, D3D12_CLEAR_FLAGS flags, FLOAT depth,
                                         UINT8 stencil, UINT rect_count, const D3D12_RECT*) {
    constexpr const char* call = "ClearDepthStencilView";
    if (!recording_open(call)) return;
    log_call(call);
    clear_depth_stencil_record clear{};
    if (!read_view(view, descriptor_kind::depth_stencil, call, clear.view)) return;
    // Only the two lowest flag bits may be set, and at least one must be: 1, 2 and 3 pass, 0 and 4
    // do not. Rectangles are refused instead of ignored, because ignoring them would clear more
    // than was asked.
    if (flags == 0 || (flags & ~UINT{3}) != 0 || rect_count != 0) {
        return mark("CLEARDEPTHSTENCILVIEW_INVALID", "ClearDepthStencilView: flags must be DEPTH and/or STENCIL, whole view only");
    }
    clear.flags = flags;
    clear.depth = depth;
    clear.stencil = stencil;
    *append<clear_depth_stencil_record>(command::clear_depth_stencil) = clear;
}

void command_list::ClearRenderTargetView(D3D12_CPU_DESCRIPTOR_HANDLE view, const FLOAT colour[4], UINT rect_count,
                                         const D3D12_RECT*) {
    constexpr const char* call = "ClearRenderTargetView";
    if (!recording_open(call)) return;
    log_call(call);
    clear_render_target_record clear{};
    // The handle is read before the other arguments are checked, so a call with several mistakes
    // reports the handle only.
    if (!read_view(view, descriptor_kind::render_target, call, clear.view)) return;
    if (colour == nullptr || rect_count != 0) {
        return mark("CLEARRENDERTARGETVIEW_INVALID", "ClearRenderTargetView: no colour, or rectangles (whole views only)");
    }
    // The four floats are copied because the caller's array need not outlive the call.
    std::copy(colour, colour + 4, clear.colour);
    *append<clear_render_target_record>(command::clear_render_target) = clear;
}

// An unchecked downcast: the pointer must come from this layer's own command lists. Null stays
// null.
command_list* as_command_list(ID3D12CommandList* list) { return static_cast<command_list*>(list); }

} // namespace win32::d3d12
