// State setters: argument checks, redundancy filtering, recording on deferred contexts.
#include <algorithm>
#include <memory>

#include "platform/d3d11/command_records.h"
#include "platform/d3d11/context.h"

namespace win32::d3d11 {
namespace {

// Builds the text for call logs from the slot range, so "PSSetSamplers" with start 2 and count 3
// becomes "PSSetSamplers(2, 3)".
std::string range_text(const std::string& name, UINT start, UINT count) {
    return name + "(" + std::to_string(start) + ", " + std::to_string(count) + ")";
}

// Testing start first keeps the subtraction from wrapping, and comparing count with what is left
// avoids an overflow in start + count. With 14 slots, (12, 2) passes and (12, 3) fails. An empty
// range still needs a valid start, so (14, 0) fails.
bool in_range(UINT start, UINT count, UINT slots) { return start < slots && count <= slots - start; }

// A null array counts as an array of nulls, and so does an empty one, since all_of is true over no
// elements. IASetVertexBuffers relies on this to recognise a pure unbind.
template <class T>
bool all_null(T* const* objects, UINT count) {
    return objects == nullptr || std::all_of(objects, objects + count, [](T* o) { return o == nullptr; });
}

// These limits size the fixed arrays on the stack as well as bounding the range checks, so a range
// that passed in_range also fits the local list.
constexpr UINT constant_slots = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;
constexpr UINT view_slots = D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT;
constexpr UINT sampler_slots = D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT;
constexpr UINT vertex_slots = D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;

// Accepts the three blocks of the D3D11 enumeration: 0 to 5 for undefined, points, lines and
// triangles, 10 to 13 for the forms with adjacency, and 33 to 64 for patches of 1 to 32 control
// points. Values in the gaps, such as 9 or 32, are refused.
bool valid_topology(D3D_PRIMITIVE_TOPOLOGY topology) {
    return topology <= 5 || (topology >= 10 && topology <= 13) || (topology >= 33 && topology <= 64);
}

} // namespace

// Passing null for both window arrays selects the plain form of the shared call, in which the
// window of a slot is stored as first 0 and count 0.
void context::VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) {
    constant_buffers_call(shader_stage_index::vertex, "VSSetConstantBuffers", start, count,
                          buffers, nullptr, nullptr);
}

void context::PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) {
    constant_buffers_call(shader_stage_index::pixel, "PSSetConstantBuffers", start, count,
                          buffers, nullptr, nullptr);
}

// The windows are passed on unchecked; constant_buffers_call validates them. If both arrays are
// null, the call behaves exactly like the plain VSSetConstantBuffers.
void context::VSSetConstantBuffers1(UINT start, UINT count, ID3D11Buffer* const* buffers,
                                    const UINT* first, const UINT* counts) {
    constant_buffers_call(shader_stage_index::vertex, "VSSetConstantBuffers1", start, count,
                          buffers, first, counts);
}

void context::PSSetConstantBuffers1(UINT start, UINT count, ID3D11Buffer* const* buffers,
                                    const UINT* first, const UINT* counts) {
    constant_buffers_call(shader_stage_index::pixel, "PSSetConstantBuffers1", start, count,
                          buffers, first, counts);
}

// Windows are counted in shader constants of 16 bytes, so the multiple of 16 means steps of 256
// bytes: first 16 starts at byte 256. A count of 0 passes, and the largest count, 4096, covers 64
// KB.
bool context::constant_windows_valid(UINT count, ID3D11Buffer* const* buffers, const UINT* first,
                                     const UINT* counts) {
    // One missing array is enough to land here. That is accepted only when the buffer array is
    // null too, because then each slot is unbound and no window is read later.
    if (first == nullptr || counts == nullptr) return buffers == nullptr;
    for (UINT i = 0; i < count; ++i) {
        if (first[i] % 16 != 0 || counts[i] % 16 != 0 ||
            counts[i] > D3D11_REQ_CONSTANT_BUFFER_ELEMENT_COUNT) {
            return false;
        }
    }
    return true;
}

// The emulated lists of a driver without command lists take a bind whose first and last
// buffers are the ones in place as redundant, whatever the windows: the new offsets are
// lost.
bool context::quirk_keeps_old_window(shader_stage_index stage, UINT start, UINT count,
                                     const constant_binding* bindings) const {
    // Needs a deferred context, a driver without its own command lists and the runtime's quirk
    // flag together. An empty range is excluded because the index start + count - 1 below would
    // not name a slot of the range.
    const auto& runtime = state().runtime();
    if (!m_deferred || runtime.driver_command_lists || !runtime.emulated_list_offset_quirk ||
        count == 0) {
        return false;
    }
    const auto& slots = m_state.stages[static_cast<std::size_t>(stage)].constants;
    // Only the two ends of the range are compared. For start 2 and count 3 these are slots 2 and
    // 4, so a different buffer for slot 3 does not stop the bind from being taken as redundant.
    return slots[start].bound == bindings[0].bound &&
           slots[start + count - 1].bound == bindings[count - 1].bound;
}

// Shared path of the four constant buffer entry points: log, check the range and the windows, turn
// the arguments into bindings, apply them to the tracked state, then record them if the context is
// deferred. A bad range or window drops the whole call before any state is touched, while a buffer
// of the wrong kind only empties its own slot.
void context::constant_buffers_call(shader_stage_index stage, const char* name, UINT start,
                                    UINT count, ID3D11Buffer* const* buffers, const UINT* first,
                                    const UINT* counts) {
    // The guard is a local, so it lives until the function returns and spans both the state change
    // and the record. When it tests false, the call ends with no effect on the bindings.
    guard entered(*this);
    if (!entered) return;
    // Logging comes before the checks, so calls that are dropped below appear in the log as well.
    if (logging()) {
        log_call(range_text(name, start, count) + (all_null(buffers, count) ? " null" : ""));
    }
    // One non-null array is enough to make this a call with windows, so that a half-supplied pair
    // reaches the validation instead of passing as a plain bind.
    const bool offsets = first != nullptr || counts != nullptr;
    if (!in_range(start, count, constant_slots)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_SETCONSTANTBUFFERS_INVALIDRANGE",
               std::string(name) + ": slots out of range; the call is dropped");
        return;
    }
    if (offsets && !constant_windows_valid(count, buffers, first, counts)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_SETCONSTANTBUFFERS1_INVALIDCONSTANTS",
               std::string(name) +
                   ": first constants and counts must be multiples of 16, counts at most "
                   "4096; the call is dropped");
        return;
    }
    // Only the first count entries are filled and read; in_range has already shown that they fit.
    std::array<constant_binding, constant_slots> bindings;
    for (UINT i = 0; i < count; ++i) {
        auto* bound = buffers != nullptr ? static_cast<buffer*>(buffers[i]) : nullptr;
        // The bind goes on with null in this slot, and the other slots of the range are still set.
        if (bound != nullptr && (bound->desc().BindFlags & D3D11_BIND_CONSTANT_BUFFER) == 0) {
            report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_SETCONSTANTBUFFERS_INVALIDBUFFER",
                   std::string(name) + ": the buffer is not a constant buffer; null is bound");
            bound = nullptr;
        }
        // An empty slot gets a zero window, whatever numbers the caller gave for it. Testing bound
        // also protects the array reads: if first or counts is null, validation has ensured that
        // buffers is null, so bound is null for each entry and neither array is touched.
        bindings[i] = {bound, offsets && bound ? first[i] : 0, offsets && bound ? counts[i] : 0};
    }
    // This must run before set_constant_buffers. Returning here leaves the tracked state and the
    // command list both with the old windows, so the two stay in agreement. The plain setters
    // never take this path.
    if (offsets && quirk_keeps_old_window(stage, start, count, bindings.data())) return;
    // The state is updated on both kinds of context, but only a deferred one goes on to write a
    // record. A bind that changes nothing writes none.
    if (!set_constant_buffers(stage, start, count, bindings.data()) || !m_deferred) {
        return;
    }
    // The record is followed by count bindings, whose size is passed as extra bytes. The full
    // range is written even if one slot differs: four buffers with one change still give four
    // entries. The third field of the header keeps whether the call came with windows.
    auto* r = record<constant_buffers_record>(command::constant_buffers, stage,
                                              count * sizeof(constant_binding));
    *r = {start, count, offsets ? 1u : 0u, 0};
    // The space behind the header holds no constructed objects yet, so the entries are constructed
    // in place rather than assigned.
    std::uninitialized_copy_n(bindings.data(), count, entries_of<constant_binding>(r));
}

// Applies bindings to the tracked state and returns whether a slot changed, which the caller uses
// to filter redundant calls. It does no range check: start + count must already be within the
// slots of the stage.
bool context::set_constant_buffers(shader_stage_index stage, UINT start, UINT count,
                                   const constant_binding* bindings) {
    bool changed = false;
    auto& slots = m_state.stage(stage).constants;
    for (UINT i = 0; i < count; ++i) {
        constant_binding& slot = slots[start + i];
        if (slot == bindings[i]) continue;
        changed = true;
        assign(slot.bound, bindings[i].bound);
        slot.first = bindings[i].first;
        slot.count = bindings[i].count;
    }
    // A redundant bind leaves m_validated as it was, so repeating the same buffers does not
    // discard an earlier validation.
    if (changed) m_validated = false;
    return changed;
}

// Compares resources and not views, so a texture counts as an output even when it is read through
// a different view than the one it is written through. Slots below target_count may be null and
// are skipped.
bool context::is_output(ID3D11Resource* resource) const {
    for (UINT i = 0; i < m_state.target_count; ++i) {
        if (m_state.targets[i] != nullptr && m_state.targets[i]->resource() == resource) return true;
    }
    return m_state.depth_stencil != nullptr && m_state.depth_stencil->resource() == resource;
}

void context::PSSetShaderResources(UINT start, UINT count,
                                   ID3D11ShaderResourceView* const* views) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call(range_text("PSSetShaderResources", start, count));
    if (!in_range(start, count, view_slots)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_PSSETSHADERRESOURCES_INVALIDRANGE",
               "PSSetShaderResources: slots out of range; the call is dropped");
        return;
    }
    // Only the first `count` entries are written and read.
    std::array<shader_resource_view*, view_slots> list;
    for (UINT i = 0; i < count; ++i) {
        // A null array unbinds the range: each entry becomes null and then takes the same path as
        // a real view.
        shader_resource_view* view = views != nullptr ? as_shader_resource(views[i]) : nullptr;
        // A resource bound for output cannot be read at once: the runtime binds null.
        if (view != nullptr && is_output(view->resource())) {
            if (state().debug()) {
                report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_PSSETSHADERRESOURCES_HAZARD",
                       "PSSetShaderResources: the resource is bound as output; null is bound");
            }
            view = nullptr;
        }
        list[i] = view;
    }
    if (!set_shader_resources(shader_stage_index::pixel, start, count, list.data()) ||
        !m_deferred) {
        return;
    }
    auto* r = record<range_record>(command::shader_resources, shader_stage_index::pixel,
                                   count * sizeof(shader_resource_view*));
    *r = {start, count};
    std::uninitialized_copy_n(list.data(), count, entries_of<shader_resource_view*>(r));
}

// Expects a range that is already checked and views already filtered for hazards, as
// PSSetShaderResources does. It returns true if at least one slot changed.
bool context::set_shader_resources(shader_stage_index stage, UINT start, UINT count,
                                   shader_resource_view* const* views) {
    bool changed = false;
    stage_bindings& bindings = m_state.stage(stage);
    for (UINT i = 0; i < count; ++i) {
        if (bindings.views[start + i] == views[i]) continue;
        changed = true;
        assign(bindings.views[start + i], views[i]);
    }
    if (changed) {
        // Keeps an upper bound on the slots that may hold a view, so force_unbound_hazards need
        // not scan the full table. Setting slots 2 to 4 raises it to 5. Unbinding does not lower
        // it, so slots below it can be null.
        bindings.view_limit = std::max(bindings.view_limit, start + count);
        m_validated = false;
    }
    return changed;
}

void context::PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call(range_text("PSSetSamplers", start, count));
    if (!in_range(start, count, sampler_slots)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_PSSETSAMPLERS_INVALIDRANGE",
               "PSSetSamplers: slots out of range; the call is dropped");
        return;
    }
    // The interface pointers are converted into a list of the implementation type, which serves
    // both the state update and the record. A null array gives nulls and so clears the range.
    std::array<sampler_state*, sampler_slots> list;
    for (UINT i = 0; i < count; ++i) {
        list[i] = samplers != nullptr ? static_cast<sampler_state*>(samplers[i]) : nullptr;
    }
    if (!set_samplers(shader_stage_index::pixel, start, count, list.data()) || !m_deferred) return;
    auto* r = record<range_record>(command::samplers, shader_stage_index::pixel,
                                   count * sizeof(sampler_state*));
    *r = {start, count};
    std::uninitialized_copy_n(list.data(), count, entries_of<sampler_state*>(r));
}

// Slots that already hold the same sampler object are skipped. The comparison is by pointer, so
// two objects with equal descriptions count as a change.
bool context::set_samplers(shader_stage_index stage, UINT start, UINT count,
                           sampler_state* const* samplers) {
    bool changed = false;
    auto& slots = m_state.stage(stage).samplers;
    for (UINT i = 0; i < count; ++i) {
        if (slots[start + i] == samplers[i]) continue;
        changed = true;
        assign(slots[start + i], samplers[i]);
    }
    if (changed) m_validated = false;
    return changed;
}

// The class instance array is never read; a non-zero count alone rejects the call, and the shader
// already bound stays in place.
void context::VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*,
                          UINT instance_count) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("VSSetShader");
    if (instance_count != 0) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_VSSETSHADER_INSTANCES_NOT_SUPPORTED",
               "VSSetShader: class instances are not supported; the call is dropped");
        return;
    }
    auto* object = static_cast<vertex_shader*>(shader);
    if (!set_vertex_shader(object) || !m_deferred) return;
    // A null shader is recorded too when it replaces a bound one, since unbinding is a change like
    // any other.
    record<object_record>(command::vertex_shader, shader_stage_index::vertex)->object = object;
}

// Reports whether the shader differs from the bound one. The validated mark is cleared only in
// that case.
bool context::set_vertex_shader(vertex_shader* shader) {
    if (m_state.vertex == shader) return false;
    assign(m_state.vertex, shader);
    m_validated = false;
    return true;
}

void context::PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*,
                          UINT instance_count) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("PSSetShader");
    if (instance_count != 0) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_PSSETSHADER_INSTANCES_NOT_SUPPORTED",
               "PSSetShader: class instances are not supported; the call is dropped");
        return;
    }
    auto* object = static_cast<pixel_shader*>(shader);
    if (!set_pixel_shader(object) || !m_deferred) return;
    record<object_record>(command::pixel_shader, shader_stage_index::pixel)->object = object;
}

bool context::set_pixel_shader(pixel_shader* shader) {
    if (m_state.pixel == shader) return false;
    assign(m_state.pixel, shader);
    m_validated = false;
    return true;
}

void context::IASetInputLayout(ID3D11InputLayout* layout) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("IASetInputLayout");
    auto* object = static_cast<input_layout*>(layout);
    if (!set_input_layout(object) || !m_deferred) return;
    // Input assembler state has no shader stage of its own; its records are filed under the vertex
    // stage.
    record<object_record>(command::input_layout, shader_stage_index::vertex)->object = object;
}

bool context::set_input_layout(input_layout* layout) {
    if (m_state.layout == layout) return false;
    assign(m_state.layout, layout);
    m_validated = false;
    return true;
}

void context::IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY topology) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("IASetPrimitiveTopology(" + std::to_string(topology) + ")");
    // Undefined, value 0, is accepted here and can therefore be used to reset the topology.
    if (!valid_topology(topology)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_IASETPRIMITIVETOPOLOGY_TOPOLOGY_UNRECOGNIZED",
               "IASetPrimitiveTopology: unknown topology; the call is dropped");
        return;
    }
    if (!set_topology(topology) || !m_deferred) return;
    record<value_record>(command::topology, shader_stage_index::vertex)->value = topology;
}

bool context::set_topology(D3D_PRIMITIVE_TOPOLOGY topology) {
    if (m_state.topology == topology) return false;
    m_state.topology = topology;
    return true;
}

// Strides and offsets are required as soon as one buffer is non-null, but a pure unbind may leave
// both out. As with constant buffers, a buffer lacking the vertex bind flag empties its slot
// without dropping the rest.
void context::IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers,
                                 const UINT* strides, const UINT* offsets) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call(range_text("IASetVertexBuffers", start, count));
    const bool unbind = all_null(buffers, count);
    if (!in_range(start, count, vertex_slots) || (!unbind && (strides == nullptr || offsets == nullptr))) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_IASETVERTEXBUFFERS_INVALIDRANGE",
               "IASetVertexBuffers: slots out of range or strides missing; the call is dropped");
        return;
    }
    std::array<vertex_binding, vertex_slots> list;
    for (UINT i = 0; i < count; ++i) {
        auto* bound = unbind ? nullptr : static_cast<buffer*>(buffers[i]);
        if (bound != nullptr && (bound->desc().BindFlags & D3D11_BIND_VERTEX_BUFFER) == 0) {
            report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_IASETVERTEXBUFFERS_INVALIDBUFFER",
                   "IASetVertexBuffers: the buffer is not a vertex buffer; null is bound");
            bound = nullptr;
        }
        // An empty slot takes the default binding and ignores the caller's stride and offset. This
        // is also what keeps the two arrays from being read in an unbind, where they may be null.
        list[i] = bound != nullptr ? vertex_binding{bound, strides[i], offsets[i]} : vertex_binding{};
    }
    if (!set_vertex_buffers(start, count, list.data()) || !m_deferred) return;
    auto* r = record<range_record>(command::vertex_buffers, shader_stage_index::vertex,
                                   count * sizeof(vertex_binding));
    *r = {start, count};
    std::uninitialized_copy_n(list.data(), count, entries_of<vertex_binding>(r));
}

// A slot is rewritten if its buffer, stride or offset is to change; the range must have been
// checked by the caller.
bool context::set_vertex_buffers(UINT start, UINT count, const vertex_binding* bindings) {
    bool changed = false;
    for (UINT i = 0; i < count; ++i) {
        vertex_binding& slot = m_state.vertex_buffers[start + i];
        if (slot == bindings[i]) continue;
        changed = true;
        assign(slot.bound, bindings[i].bound);
        slot.stride = bindings[i].stride;
        slot.offset = bindings[i].offset;
    }
    if (changed) {
        // The limit is one past the highest slot touched by a changing call: start 1 and count 2
        // raise it to at least 3. It only grows here, even when the slots are being cleared.
        m_state.vertex_buffer_limit = std::max(m_state.vertex_buffer_limit, start + count);
        m_validated = false;
    }
    return changed;
}

void context::IASetIndexBuffer(ID3D11Buffer* index_buffer, DXGI_FORMAT format, UINT offset) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("IASetIndexBuffer(" + std::to_string(format) + ")");
    auto* bound = static_cast<buffer*>(index_buffer);
    const bool known_format = format == DXGI_FORMAT_R16_UINT || format == DXGI_FORMAT_R32_UINT;
    // Format and bind flag matter only for a real buffer. Unbinding with an arbitrary format is
    // allowed and is not reported.
    if (bound != nullptr && (!known_format || (bound->desc().BindFlags & D3D11_BIND_INDEX_BUFFER) == 0)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_IASETINDEXBUFFER_INVALID",
               "IASetIndexBuffer: not an index buffer or not R16_UINT/R32_UINT; the call is "
               "dropped");
        return;
    }
    // Brings every unbind to one form, so that a second one is filtered out. Null with R16_UINT
    // and offset 64, followed by null with R32_UINT and offset 0, gives the same state twice, and
    // the second call records nothing.
    if (bound == nullptr) {
        format = DXGI_FORMAT_UNKNOWN;
        offset = 0;
    }
    if (!set_index_buffer(bound, format, offset) || !m_deferred) return;
    *record<index_buffer_record>(command::index_buffer, shader_stage_index::vertex) = {bound, format,
                                                                                     offset};
}

bool context::set_index_buffer(buffer* bound, DXGI_FORMAT format, UINT offset) {
    if (m_state.index_buffer == bound && m_state.index_format == format &&
        m_state.index_offset == offset) {
        return false;
    }
    assign(m_state.index_buffer, bound);
    m_state.index_format = format;
    m_state.index_offset = offset;
    m_validated = false;
    return true;
}

// Replaces the whole set of targets, unlike the range setters: slots from count upwards are
// cleared. A null view array with a non-zero count binds that many empty targets.
void context::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                                 ID3D11DepthStencilView* depth_stencil) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("OMSetRenderTargets(" + std::to_string(count) + ")");
    if (count > D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_OMSETRENDERTARGETS_INVALIDVIEW",
               "OMSetRenderTargets: more than 8 targets; the call is dropped");
        return;
    }
    std::array<render_target_view*, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT> list{};
    for (UINT i = 0; i < count; ++i) {
        list[i] = views != nullptr ? as_render_target(views[i]) : nullptr;
    }
    depth_stencil_view* depth = depth_stencil != nullptr ? as_depth_stencil(depth_stencil) : nullptr;
    if (!set_render_targets(count, list.data(), depth) || !m_deferred) return;
    auto* r = record<render_targets_record>(command::render_targets, shader_stage_index::pixel,
                                            count * sizeof(render_target_view*));
    *r = {count, 0, depth};
    std::uninitialized_copy_n(list.data(), count, entries_of<render_target_view*>(r));
}

bool context::set_render_targets(UINT count, render_target_view* const* views,
                                 depth_stencil_view* depth_stencil) {
    // The count is compared as well as the views, so going from one target to the same target plus
    // a null second one is a change.
    bool changed = count != m_state.target_count || depth_stencil != m_state.depth_stencil;
    // Runs over all eight slots so that targets left from a larger earlier set are released. After
    // three targets, a call with one clears slots 1 and 2.
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        render_target_view* view = i < count ? views[i] : nullptr;
        if (m_state.targets[i] == view) continue;
        changed = true;
        assign(m_state.targets[i], view);
    }
    if (!changed) return false;
    assign(m_state.depth_stencil, depth_stencil);
    m_state.target_count = count;
    // Has to follow the updates of the targets, the depth view and target_count, because is_output
    // reads all three. Run earlier, it would test the shader views against the old outputs.
    force_unbound_hazards();
    m_validated = false;
    return true;
}

// Views of a resource now bound for output are unbound, as the runtime does.
void context::force_unbound_hazards() {
    for (stage_bindings& stage : m_state.stages) {
        // The bound comes from set_shader_resources, which raises it whenever it changes a slot,
        // so views set through it lie below it.
        for (UINT i = 0; i < stage.view_limit; ++i) {
            shader_resource_view* view = stage.views[i];
            if (view == nullptr || !is_output(view->resource())) continue;
            if (state().debug()) {
                report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_OMSETRENDERTARGETS_HAZARD",
                       "OMSetRenderTargets: a bound shader resource is now an output; it is "
                       "unbound");
            }
            assign(stage.views[i], static_cast<shader_resource_view*>(nullptr));
        }
    }
}

void context::OMSetBlendState(ID3D11BlendState* blend, const FLOAT factor[4], UINT sample_mask) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("OMSetBlendState");
    // A null factor stands for four ones. Passing null and passing {1, 1, 1, 1} therefore count as
    // the same state, and the second such call is redundant if the blend object and mask also
    // match.
    std::array<FLOAT, 4> factors{1.0f, 1.0f, 1.0f, 1.0f};
    if (factor != nullptr) std::copy_n(factor, 4, factors.begin());
    auto* object = static_cast<blend_state*>(blend);
    if (!set_blend(object, factors, sample_mask) || !m_deferred) return;
    *record<blend_record>(command::blend, shader_stage_index::pixel) = {object, factors,
                                                                        sample_mask, 0};
}

bool context::set_blend(blend_state* blend, const std::array<FLOAT, 4>& factor, UINT sample_mask) {
    // The factors are compared as floats: 0 and -0 are equal, while a NaN never equals itself and
    // makes the call count as a change each time. Unlike the shader and buffer setters, this one
    // leaves m_validated alone.
    if (m_state.blend == blend && m_state.blend_factor == factor && m_state.sample_mask == sample_mask) {
        return false;
    }
    assign(m_state.blend, blend);
    m_state.blend_factor = factor;
    m_state.sample_mask = sample_mask;
    return true;
}

void context::OMSetDepthStencilState(ID3D11DepthStencilState* depth_state, UINT reference) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("OMSetDepthStencilState");
    auto* object = static_cast<depth_stencil_state*>(depth_state);
    if (!set_depth_stencil(object, reference) || !m_deferred) return;
    *record<depth_stencil_record>(command::depth_stencil, shader_stage_index::pixel) = {object,
                                                                                       reference, 0};
}

// The state object and the stencil reference form one unit: a new reference with the same object
// is still a change and is recorded with both values.
bool context::set_depth_stencil(depth_stencil_state* depth_state, UINT reference) {
    if (m_state.depth_state == depth_state && m_state.stencil_reference == reference) {
        return false;
    }
    assign(m_state.depth_state, depth_state);
    m_state.stencil_reference = reference;
    return true;
}

void context::RSSetState(ID3D11RasterizerState* rasterizer) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("RSSetState");
    auto* object = static_cast<rasterizer_state*>(rasterizer);
    if (!set_rasterizer(object) || !m_deferred) return;
    // Rasterizer records are filed under the vertex stage, while blend and depth-stencil records
    // use the pixel stage.
    record<object_record>(command::rasterizer, shader_stage_index::vertex)->object = object;
}

bool context::set_rasterizer(rasterizer_state* rasterizer) {
    if (m_state.rasterizer == rasterizer) return false;
    assign(m_state.rasterizer, rasterizer);
    return true;
}

void context::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("RSSetViewports(" + std::to_string(count) + ")");
    // A null array is fine with a count of 0, which removes all viewports. Sixteen is the largest
    // count accepted, matching the space copied into below.
    if (count > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE ||
        (count > 0 && viewports == nullptr)) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_RSSETVIEWPORTS_TOO_MANY_VIEWPORTS",
               "RSSetViewports: more than 16 viewports; the call is dropped");
        return;
    }
    if (!set_viewports(count, viewports) || !m_deferred) return;
    // Viewports are replaced as a set, so the recorded range starts at 0. With a count of 0 the
    // record has no entries behind it, only the header.
    auto* r = record<range_record>(command::viewports, shader_stage_index::vertex,
                                   count * sizeof(D3D11_VIEWPORT));
    *r = {0, count};
    std::uninitialized_copy_n(viewports, count, entries_of<D3D11_VIEWPORT>(r));
}

// Expects a count already limited by the caller, and returns false when the new set equals the
// current one in number and in each of the six fields.
bool context::set_viewports(UINT count, const D3D11_VIEWPORT* viewports) {
    const auto same = [](const D3D11_VIEWPORT& a, const D3D11_VIEWPORT& b) {
        return a.TopLeftX == b.TopLeftX && a.TopLeftY == b.TopLeftY && a.Width == b.Width &&
               a.Height == b.Height && a.MinDepth == b.MinDepth && a.MaxDepth == b.MaxDepth;
    };
    // The count is tested first, so the element comparison runs only over viewports that are valid
    // on both sides.
    if (count == m_state.viewport_count &&
        std::equal(viewports, viewports + count, m_state.viewports.begin(), same)) {
        return false;
    }
    // Entries beyond the new count keep their old values; viewport_count is what marks how many
    // are in use.
    std::copy_n(viewports, count, m_state.viewports.begin());
    m_state.viewport_count = count;
    return true;
}

} // namespace win32::d3d11
