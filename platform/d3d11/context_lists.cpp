// Command lists: finishing a deferred context's records and replaying them in order on the
// immediate context, serially on the caller's thread, as the runtime replays emulated
// lists.
#include "platform/d3d11/command_records.h"
#include "platform/d3d11/context.h"
#include "platform/dxgi/dxgi_api.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32::d3d11 {

HRESULT context::FinishCommandList(BOOL restore_state, ID3D11CommandList** list) {
    guard entered(*this);
    if (!entered) return E_FAIL;
    if (logging()) log_call("FinishCommandList");
    // Cleared before any check, so the caller sees null after each failure that follows.
    if (list != nullptr) *list = nullptr;
    if (!m_deferred) return DXGI_ERROR_INVALID_CALL;
    if (list == nullptr) return E_INVALIDARG;
    // The runtime runs out of memory for the list; the records stay for the next try.
    if (faults::take("FinishCommandList")) return static_cast<HRESULT>(GetLastError());
    // The refusal comes before anything is moved, so the recording stays whole and the caller can
    // finish it again without asking for the state.
    if (restore_state) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_FINISHCOMMANDLIST_RESTORE_NOT_SUPPORTED",
               "FinishCommandList: keeping the deferred state is not supported by the software "
               "device");
        return E_NOTIMPL;
    }
    // Records hold plain pointers, so the references collected while recording must move to the
    // list together with the chunks. The swap leaves them in the local and gives the context a set
    // on pooled storage for its next recording.
    reference_set references(m_pool->take_set_storage());
    std::swap(references, m_references);
    *list = new command_list(shared_state(), m_pool, m_writer.take_chunks(), std::move(references),
                             state().next_list_number());
    // The next recording starts from the default state, matching the reset that ExecuteCommandList
    // does before a replay.
    reset_state();
    return S_OK;
}

void context::ExecuteCommandList(ID3D11CommandList* list, BOOL restore_state) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("ExecuteCommandList");
    // Refusing nested lists here also means that one replay never starts inside another, which the
    // single m_replaying pointer depends on.
    if (m_deferred) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_EXECUTECOMMANDLIST_NESTED_NOT_SUPPORTED",
               "ExecuteCommandList: executing a list inside a deferred context is not supported "
               "by the software device; the call is dropped");
        return;
    }
    // A request to restore the state drops the whole call; the list is not run without the
    // restore.
    if (list == nullptr || restore_state) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_EXECUTECOMMANDLIST_INVALID",
               "ExecuteCommandList: a null list, or restoring the state, which the software "
               "device does not support; the call is dropped");
        return;
    }
    ++m_counters.lists_executed;
    // The list must not see bindings left on the immediate context, and the reset after the replay
    // keeps the list's own bindings from leaking out. Callers therefore have to bind everything
    // again after this call.
    reset_state();
    // The cast is unchecked, so the list must be one that this implementation's FinishCommandList
    // made.
    replay(*static_cast<command_list*>(list));
    reset_state();
}

// While the records are walked, m_replaying names the list and m_replay_command holds the
// zero-based position of the current record. The position goes up only after a record is done, so
// during the third record it is 2.
void context::replay(const command_list& list) {
    m_replaying = &list;
    m_replay_command = 0;
    for_each_record(list.chunks(), [this](const record_header& header, const std::byte* payload) {
        replay_record(header, payload);
        ++m_replay_command;
    });
    m_replaying = nullptr;
}

// Turns one record back into a call on the internal setters and operations, which skip the logging
// and the deferred branch of the public methods. Each case must read the payload as the type that
// was recorded under that code, and a new command needs a case here, since an unlisted code does
// nothing.
void context::replay_record(const record_header& header, const std::byte* payload) {
    const auto stage = static_cast<shader_stage_index>(header.stage);
    // Wrapped in a lambda so that the payload is read as an object_record only in the cases where
    // it is one.
    const auto object = [payload]() { return reinterpret_cast<const object_record*>(payload)->object; };
    switch (header.code) {
    case command::constant_buffers: {
        const auto* r = reinterpret_cast<const constant_buffers_record*>(payload);
        // The entries come from the payload itself, so the element type given to entries_of must
        // match the type written when recording.
        set_constant_buffers(stage, r->start, r->count, entries_of<constant_binding>(r));
        break;
    }
    case command::shader_resources: {
        const auto* r = reinterpret_cast<const range_record*>(payload);
        set_shader_resources(stage, r->start, r->count, entries_of<shader_resource_view*>(r));
        break;
    }
    case command::samplers: {
        const auto* r = reinterpret_cast<const range_record*>(payload);
        set_samplers(stage, r->start, r->count, entries_of<sampler_state*>(r));
        break;
    }
    case command::vertex_shader:
        // The cast goes through the public interface before the implementing class, so each step
        // is a plain downcast along the inheritance chain. A null pointer stays null through both.
        set_vertex_shader(static_cast<vertex_shader*>(static_cast<ID3D11VertexShader*>(object())));
        break;
    case command::pixel_shader:
        set_pixel_shader(static_cast<pixel_shader*>(static_cast<ID3D11PixelShader*>(object())));
        break;
    case command::input_layout:
        set_input_layout(static_cast<input_layout*>(static_cast<ID3D11InputLayout*>(object())));
        break;
    case command::topology:
        set_topology(reinterpret_cast<const value_record*>(payload)->value);
        break;
    case command::vertex_buffers: {
        const auto* r = reinterpret_cast<const range_record*>(payload);
        set_vertex_buffers(r->start, r->count, entries_of<vertex_binding>(r));
        break;
    }
    case command::index_buffer: {
        const auto* r = reinterpret_cast<const index_buffer_record*>(payload);
        set_index_buffer(r->bound, r->format, r->offset);
        break;
    }
    case command::render_targets: {
        const auto* r = reinterpret_cast<const render_targets_record*>(payload);
        set_render_targets(r->count, entries_of<render_target_view*>(r), r->depth_stencil);
        break;
    }
    case command::blend: {
        const auto* r = reinterpret_cast<const blend_record*>(payload);
        set_blend(r->state, r->factor, r->sample_mask);
        break;
    }
    case command::depth_stencil: {
        const auto* r = reinterpret_cast<const depth_stencil_record*>(payload);
        set_depth_stencil(r->state, r->stencil_reference);
        break;
    }
    case command::rasterizer:
        set_rasterizer(static_cast<rasterizer_state*>(static_cast<ID3D11RasterizerState*>(object())));
        break;
    case command::viewports: {
        const auto* r = reinterpret_cast<const range_record*>(payload);
        // Only the count is used: viewports are set as a whole list from the first one.
        set_viewports(r->count, entries_of<D3D11_VIEWPORT>(r));
        break;
    }
    case command::draw:
    case command::draw_indexed: {
        const auto* r = reinterpret_cast<const draw_record_payload*>(payload);
        // This raises draws_executed but not draws_recorded, which was raised when the draw was
        // recorded.
        run_draw({header.code == command::draw_indexed, r->count, r->start, r->base_vertex});
        break;
    }
    case command::clear_render_target: {
        const auto* r = reinterpret_cast<const clear_render_target_record*>(payload);
        clear_render_target(r->view, r->colour);
        break;
    }
    case command::clear_depth_stencil: {
        const auto* r = reinterpret_cast<const clear_depth_stencil_record*>(payload);
        // The value came in as a UINT8 when the clear was recorded, so narrowing it again loses
        // nothing.
        clear_depth_stencil(r->view, r->flags, r->depth, static_cast<UINT8>(r->stencil));
        break;
    }
    // A state reset in the middle of a list affects only the records after it; draws already
    // replayed are not touched.
    case command::clear_state: reset_state(); break;
    case command::discard_view: discard(static_cast<ID3D11View*>(object())); break;
    }
}

} // namespace win32::d3d11
