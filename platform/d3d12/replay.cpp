/*
 * Plays a recorded command list against live resources: copies and clears change their bytes,
 * barriers change their states, and draws are only counted, logged and checked. run resets the
 * list's bindings and hands each record to play, which either stores a binding or calls the
 * command's handler. Validating handlers report problems through the device's sink and carry on,
 * so one bad command does not end the list. m_epoch ties the checks together: it rises with each
 * state change made during replay, and a draw repeats its target and table checks when their
 * stamps differ from it. finish_batch belongs after the batch's last list, because resource states
 * carry over from one list to the next until then.
 */
#include "platform/d3d12/replay.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/d3d12/pipeline_state.h"
#include "platform/d3d12/root_signature.h"

namespace win32::d3d12 {

namespace {

// The only states a texture without simultaneous access may be promoted to; one bit outside this
// mask refuses the promotion.
constexpr D3D12_RESOURCE_STATES texture_promotions =
    D3D12_RESOURCE_STATE_NON_PIXEL_SHADER_RESOURCE | D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE |
    D3D12_RESOURCE_STATE_COPY_DEST | D3D12_RESOURCE_STATE_COPY_SOURCE;
// Buffers work the other way round: any valid state is reachable unless it has one of these bits.
constexpr D3D12_RESOURCE_STATES buffer_refusals =
    D3D12_RESOURCE_STATE_RENDER_TARGET | D3D12_RESOURCE_STATE_DEPTH_WRITE | D3D12_RESOURCE_STATE_DEPTH_READ;
// States that write. Reads may be combined with each other, but use_state never widens from or to
// a state with one of these bits.
constexpr D3D12_RESOURCE_STATES write_states = 0x1000 | 0x400 | 0x100 | 0x10 | 0x8 | 0x4;

// 24 characters are enough for the longest result: the prefix, 16 digits and the terminator take
// 19.
std::string hex(UINT64 value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// Both arguments are compared as plain numbers. Type 3, for instance, takes topologies 4 and 5,
// while a type other than 1 to 3 accepts whatever topology is set, even 0, the value begin_list
// leaves.
bool fits_topology(D3D12_PRIMITIVE_TOPOLOGY_TYPE type, D3D_PRIMITIVE_TOPOLOGY topology) {
    switch (type) {
    case 1: return topology == 1;
    case 2: return topology == 2 || topology == 3;
    case 3: return topology == 4 || topology == 5;
    default: return true;
    }
}

// Subresources count through the mips of one slice before the next slice begins: with 4 mips, mip
// 1 of slice 2 is 1 + 2 * 4 = 9.
UINT subresource_of(const resource& target, UINT mip, UINT slice) {
    return mip + slice * target.desc().MipLevels;
}

} // namespace

// use_state passes the union of the current and the needed state, so the combination itself has to
// be valid and allowed, not just the newly added bit. Textures with simultaneous access follow the
// buffer rule.
bool promotable(const resource& target, D3D12_RESOURCE_STATES state) {
    if (!is_valid_state(state)) return false;
    if (target.is_buffer() || (target.desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_SIMULTANEOUS_ACCESS) != 0) {
        return (state & buffer_refusals) == 0;
    }
    return (state & ~texture_promotions) == 0;
}

// The log switch and the validation level are read once, here. Turning the log on later does not
// reach a replayer that already exists.
replayer::replayer(device_state& state, queue_log& log)
    : m_state(state),
      m_log(log),
      m_logging(log.enabled()),
      m_validates(state.validates()),
      m_full(state.validates_fully()) {}

// Only writes the message; whether to go on is up to the caller. The list and command numbers are
// those run stored last, so they name the record being played.
void replayer::report(const char* id, const std::string& text) {
    m_state.sink().error(id, "command list " + std::to_string(m_list) + ", command " +
                                 std::to_string(m_command) + ": " + text);
}

// Forgets the bindings and the checks made of them, both at the start of a list and for
// clear_state. Zero works as "not checked" because m_epoch starts at 1 and only grows. The epoch,
// the touched resources, the tallies and the last buffer found are kept on purpose: they belong to
// more than one list's bindings.
void replayer::begin_list() {
    m_pipeline = nullptr;
    m_root = nullptr;
    m_arguments = {};
    m_set_arguments = 0;
    m_resource_heap = m_sampler_heap = nullptr;
    m_vertex_slots = 0;
    m_index = {};
    m_targets = {};
    m_topology = 0;
    m_targets_checked = 0;
    m_pipeline_checked = false;
}

void replayer::run(const recording& commands) {
    m_list = commands.list;
    begin_list();
    if (m_logging) m_log.add({queue_event::kind::list, m_list});
    for_each_record(commands, [this](const record_header& header, const std::byte* payload) {
        m_command = header.index;
        play(header, payload);
    });
    // The tallies are plain members during the list and reach the shared counters once at its end,
    // which spares an atomic operation per command. Relaxed order is enough for independent sums.
    // They are zeroed afterwards so that the next list does not add them again.
    device_counters& counters = m_state.counters();
    counters.lists_executed.fetch_add(1, std::memory_order_relaxed);
    counters.draws.fetch_add(m_draws, std::memory_order_relaxed);
    counters.indexed_draws.fetch_add(m_indexed, std::memory_order_relaxed);
    counters.barriers.fetch_add(m_barriers, std::memory_order_relaxed);
    counters.copy_bytes.fetch_add(m_copied, std::memory_order_relaxed);
    m_draws = m_indexed = m_barriers = m_copied = 0;
}

// A texture that a barrier moved is no longer marked as promoted and keeps its state; one that was
// only promoted goes back to COMMON, as does a touched default-heap buffer however it got its
// state. A resource may be in m_touched several times, which merely repeats the reset. The epoch
// need not rise here, since begin_list drops the cached checks before another list draws.
void replayer::finish_batch() {
    for (resource* target : m_touched) {
        if ((target->is_buffer() && target->heap_type() == D3D12_HEAP_TYPE_DEFAULT) || target->promoted()) {
            target->set_state(D3D12_RESOURCE_STATE_COMMON, false);
        }
    }
    m_touched.clear();
}

// Nothing checks the type at run time: Record must be exactly what was recorded under the header's
// code. The reference points into the recording, so whatever must outlast the command is copied
// into a member.
template <class Record>
const Record& as(const std::byte* payload) {
    return *reinterpret_cast<const Record*>(payload);
}

// Binding commands store their value and drop the cached checks that depend on it, leaving the
// checking to the next draw. Codes without a case are skipped.
void replayer::play(const record_header& header, const std::byte* payload) {
    switch (header.code) {
    case command::clear_state: return begin_list();
    case command::set_heaps:
        m_resource_heap = as<set_heaps_record>(payload).resources;
        m_sampler_heap = as<set_heaps_record>(payload).samplers;
        return;
    case command::barrier: return barrier(as<barrier_record>(payload));
    case command::copy_buffer: return copy_buffer(as<copy_buffer_record>(payload));
    case command::copy_texture: return copy_texture(as<copy_texture_record>(payload));
    case command::clear_render_target: return clear_render_target(as<clear_render_target_record>(payload));
    case command::clear_depth_stencil: return clear_depth_stencil(as<clear_depth_stencil_record>(payload));
    case command::set_render_targets:
        m_targets = as<set_render_targets_record>(payload);
        m_targets_checked = 0;
        return;
    // The topology is compared with the pipeline's type in the cached part of check_pipeline, so
    // that part has to run again.
    case command::topology:
        m_topology = as<UINT>(payload);
        m_pipeline_checked = false;
        return;
    // Another pipeline may expect other target formats as well as other slots and topology, so
    // both cached results go.
    case command::set_pipeline_state:
        m_pipeline = as<pipeline_state*>(payload);
        m_pipeline_checked = false;
        m_targets_checked = 0;
        return;
    case command::vertex_buffer: return vertex_buffer(as<vertex_buffer_record>(payload));
    case command::index_buffer: return index_buffer(as<index_buffer_record>(payload));
    case command::set_root_signature: {
        root_signature* root = as<root_signature*>(payload);
        // Setting the same root signature again keeps the arguments; another one drops them.
        if (root != m_root) {
            m_root = root;
            m_set_arguments = 0;
            m_arguments = {};
        }
        m_pipeline_checked = false;
        return;
    }
    case command::root_constant_buffer:
    case command::root_table: {
        const auto& record = as<root_argument_record>(payload);
        // The index must be below 64, the size of both this bit mask and the argument array.
        const UINT64 bit = UINT64{1} << record.index;
        root_argument& argument = m_arguments[record.index];
        // The same argument again keeps what was checked of it.
        if ((m_set_arguments & bit) != 0 && argument.value == record.value && argument.heap == record.heap) return;
        // A changed argument starts unchecked: the flag is for constant buffers, the zero epoch
        // for tables.
        argument = {record.value, record.heap, false, 0};
        m_set_arguments |= bit;
        return;
    }
    case command::draw: return draw(as<draw_record>(payload));
    default: return;
    }
}

// Adds without looking for duplicates, which finish_batch tolerates.
void replayer::touch(resource& target) { m_touched.push_back(&target); }

// Tells whether the resource can be used in the needed state, promoting it if that is allowed. A
// promoted texture in PIXEL_SHADER_RESOURCE that is then needed as COPY_SOURCE ends up in both
// states; needed as COPY_DEST, it is refused, because a write cannot join a read.
bool replayer::use_state(resource& target, D3D12_RESOURCE_STATES needed, bool may_promote) {
    const D3D12_RESOURCE_STATES current = target.current_state();
    // Every state contains the zero bits of COMMON, so a need for COMMON is met only by a current
    // state of exactly 0.
    if ((current & needed) == needed && (needed != 0 || current == 0)) return true;
    if (!may_promote) return false;
    const bool from_common = current == D3D12_RESOURCE_STATE_COMMON;
    const bool widening = target.promoted() && (current & write_states) == 0 && (needed & write_states) == 0;
    if ((!from_common && !widening) || !promotable(target, current | needed)) return false;
    // The promotion mark lets later reads widen the state and makes finish_batch undo it; touch is
    // what lets finish_batch find the resource.
    target.set_state(current | needed, true);
    touch(target);
    ++m_epoch;
    return true;
}

void replayer::barrier(const barrier_record& record) {
    ++m_barriers;
    resource& target = *record.target;
    if (m_logging) m_log.add({queue_event::kind::barrier, m_list, &target, record.after, record.before});
    const D3D12_RESOURCE_STATES current = target.current_state();
    // Textures must be exactly where the barrier says; buffers promote from COMMON to any
    // state a barrier may start from, and a promoted buffer holds every state it reached.
    const bool buffer_like = target.is_buffer() || (target.desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_SIMULTANEOUS_ACCESS) != 0;
    // The last case excludes a before state of 0, which the bit test alone would find in every
    // state.
    const bool matches = current == record.before ||
                         (buffer_like && current == D3D12_RESOURCE_STATE_COMMON && promotable(target, record.before)) ||
                         (buffer_like && target.promoted() && record.before != 0 && (current & record.before) == record.before);
    if (m_validates && !matches) {
        report("RESOURCE_BARRIER_BEFORE_AFTER_MISMATCH",
               "ResourceBarrier: the before state " + hex(record.before) + " does not match the resource's state " +
                   hex(current));
    }
    // The after state is set even when the before state did not match, so a single wrong barrier
    // does not make the following commands fail as well. Clearing the promotion mark makes a
    // texture's new state outlast the batch.
    target.set_state(record.after, false);
    // Buffers are noted even after an explicit barrier, because those on the default heap return
    // to COMMON at the end of the batch regardless.
    if (target.is_buffer()) touch(target);
    ++m_epoch;
}

// Promotions for copies happen only while validating; without validation, states move by barriers
// alone. Source and destination are tested separately, so one copy can give two reports, and the
// caller copies in either case.
void replayer::copy_states(resource& to, resource& from, const char* call) {
    if (!m_validates) return;
    if (!use_state(to, D3D12_RESOURCE_STATE_COPY_DEST, true)) {
        report("COPY_DEST_STATE", std::string(call) + ": the destination is not in COPY_DEST");
    }
    // A source on the upload heap is accepted whatever its state, without being promoted.
    if (from.heap_type() != D3D12_HEAP_TYPE_UPLOAD && !use_state(from, D3D12_RESOURCE_STATE_COPY_SOURCE, true)) {
        report("COPY_SOURCE_STATE", std::string(call) + ": the source is neither an upload buffer nor in COPY_SOURCE");
    }
}

// Both ranges must lie inside their buffers and must not overlap, as memcpy requires; the states
// are settled before the bytes move.
void replayer::copy_buffer(const copy_buffer_record& record) {
    resource& to = *record.destination;
    resource& from = *record.source;
    copy_states(to, from, "CopyBufferRegion");
    std::memcpy(to.buffer_bytes() + record.destination_offset, from.buffer_bytes() + record.source_offset,
                record.bytes);
    m_copied += record.bytes;
    if (m_logging) m_log.add({queue_event::kind::copy_buffer, m_list, &to, record.destination_offset, record.source_offset, record.bytes});
}

// Copies from a buffer laid out by the footprint into one subresource, starting at its first row.
// The footprint's format must be one find_format_info knows, since the result is used directly.
void replayer::copy_texture(const copy_texture_record& record) {
    resource& to = *record.destination;
    resource& from = *record.source;
    copy_states(to, from, "CopyTextureRegion");
    const D3D12_SUBRESOURCE_FOOTPRINT& footprint = record.footprint.Footprint;
    const dxgi_format_info& info = *find_format_info(footprint.Format);
    // Compressed formats are measured in blocks of 4 by 4 texels, rounded up. A 10 by 10 footprint
    // with 8 bytes per block gives (10 + 3) / 4 = 3 blocks, so 3 rows of 24 bytes are copied.
    const UINT block = info.block_compressed ? 4 : 1;
    const std::span<std::byte> target = to.writable(record.subresource);
    const subresource_extent& extent = to.extent(record.subresource);
    // Taking the smaller of the two sizes keeps a footprint larger than the subresource from
    // writing past a row or past the last row.
    const UINT64 row = std::min<UINT64>(extent.row_bytes, UINT64{(footprint.Width + block - 1) / block} * info.bytes);
    const UINT rows = std::min<UINT>(extent.rows, (footprint.Height + block - 1) / block);
    const std::byte* source = from.buffer_bytes() + record.footprint.Offset;
    for (UINT r = 0; r < rows; ++r) {
        // The two sides step differently: target rows follow each other without gaps, source rows
        // are RowPitch apart. The padding between source rows is neither copied nor counted in
        // m_copied.
        std::memcpy(target.data() + r * extent.row_bytes, source + UINT64{r} * footprint.RowPitch, row);
    }
    m_copied += row * rows;
    if (m_logging) {
        m_log.add({queue_event::kind::copy_texture, m_list, &to, record.subresource, record.footprint.Offset, row * rows});
    }
}

void replayer::clear_render_target(const clear_render_target_record& record) {
    resource& target = *record.view.target;
    // The state must be exactly RENDER_TARGET. No promotion is tried, as neither rule in
    // promotable allows that state, so a barrier has to come first.
    if (m_validates && target.current_state() != D3D12_RESOURCE_STATE_RENDER_TARGET) {
        report("CLEARRENDERTARGETVIEW_STATE", "ClearRenderTargetView: the resource is not in RENDER_TARGET");
    }
    // The colour is encoded once in the view's format, which may differ from the resource's own,
    // and then fills the view's mip in each of its slices.
    const texel value = encode_colour(record.view.format, record.colour);
    for (UINT s = 0; s < record.view.slices; ++s) {
        target.fill(subresource_of(target, record.view.first_mip, record.view.first_slice + s), value);
    }
    if (m_logging) m_log.add({queue_event::kind::clear, m_list, &target});
}

void replayer::clear_depth_stencil(const clear_depth_stencil_record& record) {
    resource& target = *record.view.target;
    // As with render targets, only the exact state passes; promotable refuses DEPTH_WRITE for
    // buffers and textures alike.
    if (m_validates && target.current_state() != D3D12_RESOURCE_STATE_DEPTH_WRITE) {
        report("CLEARDEPTHSTENCILVIEW_STATE", "ClearDepthStencilView: the resource is not in DEPTH_WRITE");
    }
    if ((record.flags & D3D12_CLEAR_FLAG_DEPTH) != 0) {
        const texel value = encode_depth_stencil(record.view.format, record.depth, record.stencil);
        for (UINT s = 0; s < record.view.slices; ++s) {
            target.fill(subresource_of(target, record.view.first_mip, record.view.first_slice + s), value);
        }
    }
    if (m_logging) m_log.add({queue_event::kind::clear, m_list, &target});
}

// Remembers the last buffer found, since neighbouring commands often use the same one; misses are
// not remembered. The pointer outlives begin_list and finish_batch, so the buffer must stay alive
// for as long as the replayer is used.
resource* replayer::buffer_at(D3D12_GPU_VIRTUAL_ADDRESS address) {
    resource* last = m_last_buffer;
    // The first comparison keeps the unsigned subtraction from wrapping; subtracting also avoids
    // an overflow that adding the size to the address could cause.
    if (last != nullptr && address >= last->address() && address - last->address() < last->byte_size()) return last;
    resource* found = m_state.buffer_at(address);
    if (found != nullptr) m_last_buffer = found;
    return found;
}

void replayer::vertex_buffer(const vertex_buffer_record& record) {
    const D3D12_VERTEX_BUFFER_VIEW& view = record.view;
    // Address 0 unbinds the slot. Slots must be below 32 to fit the mask.
    if (view.BufferLocation == 0) {
        m_vertex_slots &= ~(1u << record.slot);
        return;
    }
    // The slot counts as set even if the view turns out to be bad: that is reported here, and the
    // draw does not report it again as missing.
    m_vertex_slots |= 1u << record.slot;
    m_pipeline_checked = false;
    if (!m_validates) return;
    resource* buffer = buffer_at(view.BufferLocation);
    // The view may end exactly at the buffer's end: in a 256-byte buffer, 64 bytes from offset 192
    // pass and 65 do not.
    if (buffer == nullptr || view.BufferLocation - buffer->address() + view.SizeInBytes > buffer->byte_size()) {
        report("SET_VERTEX_BUFFERS_INVALID", "IASetVertexBuffers: the view does not lie in a live buffer");
    }
}

void replayer::index_buffer(const index_buffer_record& record) {
    // Stored even when the record unsets the buffer, because draw looks at the set flag in this
    // copy.
    m_index = record;
    if (!record.set || !m_validates) return;
    const D3D12_INDEX_BUFFER_VIEW& view = record.view;
    resource* buffer = buffer_at(view.BufferLocation);
    const UINT alignment = view.Format == DXGI_FORMAT_R16_UINT ? 2 : 4;
    if (buffer == nullptr || view.BufferLocation - buffer->address() + view.SizeInBytes > buffer->byte_size() ||
        view.BufferLocation % alignment != 0) {
        report("SET_INDEX_BUFFER_INVALID", "IASetIndexBuffer: the view does not lie in a live buffer or is misaligned");
    }
}

// Returns false at the first failure, and draw then skips its other checks, which rely on the
// pipeline and its root signature. The tests above m_pipeline_checked run for every draw, those
// below it only after a binding has cleared the flag.
bool replayer::check_pipeline() {
    if (m_pipeline == nullptr) {
        report("DRAW_NO_PIPELINE_STATE", "draw without a pipeline state");
        return false;
    }
    const pipeline_layout& layout = m_pipeline->layout();
    if (&m_pipeline->signature() != m_root) {
        report("DRAW_ROOT_SIGNATURE_MISMATCH", "the pipeline state was made for another root signature than the list's");
        return false;
    }
    // Bits the shaders use but the list has not set. With 1011 used and 0011 set, 1000 is left,
    // and counting its trailing zeros names parameter 3; if several are missing, the lowest is
    // named.
    const UINT64 missing = layout.used_parameters & ~m_set_arguments;
    if (missing != 0) {
        report("DRAW_ROOT_PARAMETER_NOT_SET",
               "root parameter " + std::to_string(std::countr_zero(missing)) +
                   ", which the shaders read, is not set since the root signature was set");
        return false;
    }
    if (m_pipeline_checked) return true;
    if ((layout.vertex_slots & ~m_vertex_slots) != 0) {
        report("DRAW_VERTEX_BUFFER_NOT_SET", "a vertex buffer slot the input layout reads has no buffer");
        return false;
    }
    if (!fits_topology(layout.topology_type, m_topology)) {
        report("DRAW_TOPOLOGY_MISMATCH", "the primitive topology does not fit the pipeline's topology type");
        return false;
    }
    // Only success is remembered, so a draw that fails here is reported again each time it is
    // repeated.
    m_pipeline_checked = true;
    return true;
}

void replayer::check_targets() {
    const pipeline_layout& layout = m_pipeline->layout();
    // Stamped before the tests, unlike the pipeline check: a mismatch is reported once and not
    // again until a state changes or the targets or the pipeline are set anew.
    m_targets_checked = m_epoch;
    // Going up to the larger count catches targets missing on either side. With one bound and two
    // expected, the second counts as UNKNOWN and differs from the expected format.
    const UINT count = std::max(layout.render_target_count, m_targets.count);
    for (UINT i = 0; i < count; ++i) {
        const bool bound = i < m_targets.count;
        const DXGI_FORMAT format = bound ? m_targets.render_targets[i].format : DXGI_FORMAT_UNKNOWN;
        if (format != layout.render_target_formats[i]) {
            return report("DRAW_RENDER_TARGET_FORMAT_MISMATCH",
                          "render target " + std::to_string(i) + " is of format " + std::to_string(format) +
                              ", the pipeline state expects " + std::to_string(layout.render_target_formats[i]));
        }
        if (bound && m_targets.render_targets[i].target->current_state() != D3D12_RESOURCE_STATE_RENDER_TARGET) {
            return report("DRAW_RENDER_TARGET_STATE", "render target " + std::to_string(i) + " is not in RENDER_TARGET");
        }
    }
    const DXGI_FORMAT depth_format = m_targets.has_depth_stencil ? m_targets.depth_stencil.format : DXGI_FORMAT_UNKNOWN;
    if (depth_format != layout.depth_stencil_format) {
        return report("DRAW_DEPTH_STENCIL_FORMAT_MISMATCH",
                      "the depth-stencil view is of format " + std::to_string(depth_format) +
                          ", the pipeline state expects " + std::to_string(layout.depth_stencil_format));
    }
    if (m_targets.has_depth_stencil) {
        const D3D12_RESOURCE_STATES state = m_targets.depth_stencil.target->current_state();
        const bool read_only = (m_targets.depth_stencil.flags & D3D12_DSV_FLAG_READ_ONLY_DEPTH) != 0;
        // A view with read-only depth also accepts a state that merely includes DEPTH_READ, so the
        // same depth can be bound and, with a shader-resource bit added, sampled. Other views need
        // exactly DEPTH_WRITE.
        if (state != D3D12_RESOURCE_STATE_DEPTH_WRITE && !(read_only && (state & D3D12_RESOURCE_STATE_DEPTH_READ) != 0)) {
            report("DRAW_DEPTH_STENCIL_STATE", "the depth-stencil resource is not in DEPTH_WRITE");
        }
    }
}

void replayer::check_constants() {
    for (const constant_use& use : m_pipeline->layout().constants) {
        root_argument& argument = m_arguments[use.parameter];
        if (argument.checked) continue;
        // Marked before the tests, so a bad argument is reported once rather than at every draw.
        argument.checked = true;
        const std::string name = "root constant buffer " + std::to_string(use.parameter);
        resource* buffer = argument.value != 0 ? buffer_at(argument.value) : nullptr;
        if (buffer == nullptr) {
            report("DRAW_ROOT_CBV_INVALID", name + " at " + hex(argument.value) + " is not in a live buffer");
        } else if (argument.value % D3D12_CONSTANT_BUFFER_DATA_PLACEMENT_ALIGNMENT != 0) {
            report("DRAW_ROOT_CBV_MISALIGNED", name + " at " + hex(argument.value) + " is not 256-byte aligned");
        } else if (argument.value - buffer->address() + use.bytes > buffer->byte_size()) {
            report("DRAW_ROOT_CBV_OUT_OF_BOUNDS",
                   name + ": the shaders read " + std::to_string(use.bytes) + " bytes past the buffer's end");
        } else if ((buffer->current_state() & write_states) != 0) {
            report("DRAW_ROOT_CBV_STATE", name + " lies in a buffer in a write state");
        }
    }
}

void replayer::check_table_entry(const root_argument& argument, UINT offset, descriptor_kind kind,
                                 bool comparison, const std::string& what) {
    descriptor_heap* heap = argument.heap;
    // For a table, the argument's value is the heap slot where the table starts. The sum is kept
    // in 64 bits and compared with the heap's size before it is narrowed to a UINT.
    const UINT64 slot = argument.value + offset;
    if (heap == nullptr || slot >= heap->size()) return report("DRAW_DESCRIPTOR_OUT_OF_HEAP", what + ": its descriptor lies past the heap");
    const descriptor& entry = heap->at(static_cast<UINT>(slot));
    if (entry.kind != kind) return report("DRAW_DESCRIPTOR_UNINITIALIZED", what + ": its descriptor was not written with a view of that kind");
    // Samplers view no resource, so they return before the lookup below and only have their
    // filter's comparison mode compared with the register's.
    if (kind == descriptor_kind::sampler) {
        const bool compares = D3D12_DECODE_FILTER_REDUCTION(entry.view.sampler.Filter) == D3D12_FILTER_REDUCTION_TYPE_COMPARISON;
        if (compares != comparison) {
            report("DRAW_SAMPLER_MISMATCH", what + (comparison ? " is a comparison sampler register bound to a sampler that does not compare"
                                                              : " is a plain sampler register bound to a comparison sampler"));
        }
        return;
    }
    // The stored pointer is only compared, never followed, since its resource may be gone; the
    // lookup by id tells whether the same object still exists.
    if (m_state.resource_by_id(entry.target_id) != entry.target) {
        return report("DRAW_DESCRIPTOR_RESOURCE_DESTROYED", what + ": the viewed resource no longer exists");
    }
}

// First collects the tables whose stamp is out of date, then checks all entries of those. The set
// is fixed beforehand because use_state can raise m_epoch during the second loop.
void replayer::check_tables() {
    const pipeline_layout& layout = m_pipeline->layout();
    UINT64 due = 0;
    for (const table_use& use : layout.tables) {
        if (m_arguments[use.parameter].checked_epoch != m_epoch) due |= UINT64{1} << use.parameter;
    }
    if (due == 0) return;
    for (const table_use& use : layout.tables) {
        if ((due & (UINT64{1} << use.parameter)) == 0) continue;
        const root_argument& argument = m_arguments[use.parameter];
        check_table_entry(argument, use.offset, use.kind, use.comparison, use.what);
        if (use.kind != descriptor_kind::shader_resource) continue;
        // Repeats the range, kind and lifetime conditions silently, as check_table_entry has
        // already reported any failure. The lookup must precede is_buffer and use_state, which
        // follow the pointer. Buffers are not tested for state here.
        const descriptor* entry = argument.heap != nullptr && argument.value + use.offset < argument.heap->size()
                                      ? &argument.heap->at(static_cast<UINT>(argument.value + use.offset))
                                      : nullptr;
        if (entry != nullptr && entry->kind == descriptor_kind::shader_resource &&
            m_state.resource_by_id(entry->target_id) == entry->target && !entry->target->is_buffer() &&
            !use_state(*entry->target, use.needed, true)) {
            report("DRAW_SHADER_RESOURCE_STATE", use.what + ": the viewed resource is not in a shader-resource state");
        }
    }
    // Clears the lowest set bit each round: 1010 gives parameter 1, then 3. Stamping after the
    // loop uses the epoch that includes this draw's own promotions, so they alone do not make
    // these tables due again.
    for (UINT64 left = due; left != 0; left &= left - 1) {
        m_arguments[std::countr_zero(left)].checked_epoch = m_epoch;
    }
}

// Draws are counted and logged even when validation is off or a check fails.
void replayer::draw(const draw_record& record) {
    ++m_draws;
    if (record.indexed) ++m_indexed;
    if (m_logging) m_log.add({queue_event::kind::draw, m_list, nullptr, record.count});
    if (!m_validates || !check_pipeline()) return;
    if (record.indexed) {
        const UINT index_bytes = m_index.view.Format == DXGI_FORMAT_R16_UINT ? 2 : 4;
        if (!m_index.set) {
            report("DRAW_INDEX_BUFFER_NOT_SET", "indexed draw without an index buffer");
        } else if ((UINT64{record.start} + record.count) * index_bytes > m_index.view.SizeInBytes) {
            report("DRAW_INDEX_OUT_OF_RANGE", "the draw reads indices past the index buffer view");
        }
    }
    if (m_targets_checked != m_epoch) check_targets();
    // Constant buffers and descriptor tables are checked only at the full level. The tables come
    // last because they may promote textures, which raises the epoch and makes the next draw check
    // its targets again.
    if (!m_full) return;
    check_constants();
    check_tables();
}

} // namespace win32::d3d12
