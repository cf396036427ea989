// The context's lifetime, its call guard, messages and whole-state operations.
#include "platform/d3d11/context.h"

#include "platform/d3d11/command_records.h"

namespace win32::d3d11 {


context::context(std::shared_ptr<device_state> state, bool deferred)
    : device_child(std::move(state)),
      m_deferred(deferred),
      m_pool(std::make_shared<chunk_pool>()),
      m_writer(m_pool) {}

// Drops the references an immediate context's slots hold; those of a deferred context go when
// m_references is destroyed afterwards.
context::~context() { reset_state(); }

HRESULT context::QueryInterface(REFIID riid, void** object) {
    // Has to come before the base lookup, which would find the interface in the chain and hand it
    // out.
    if (riid == ID3D11DeviceContext1::iid && !state().runtime().has_11_1) {
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }
    return com_object<ID3D11DeviceContext1>::QueryInterface(riid, object);
}

bool context::enter() {
    if (!state().debug()) return true;
    // The previous count decides: 0 admits the caller, anything else makes it take its own step
    // back. A guarded call made from inside another on the same thread is refused too, so shared
    // work belongs in the private functions.
    if (m_in_use.fetch_add(1, std::memory_order_acq_rel) != 0) {
        m_in_use.fetch_sub(1, std::memory_order_acq_rel);
        // The call is dropped: running it beside the other thread would corrupt the state.
        report(D3D11_MESSAGE_SEVERITY_CORRUPTION, "CORRUPTED_MULTITHREADING",
               "two threads are inside one device context at once");
        return false;
    }
    if (m_hook) m_hook();
    return true;
}

void context::leave() {
    if (state().debug()) m_in_use.fetch_sub(1, std::memory_order_acq_rel);
}

void context::log_call(std::string text) { m_call_log->push_back(std::move(text)); }

std::string context::where() const {
    std::string text = m_deferred ? " [deferred context" : " [immediate context";
    if (m_replaying != nullptr) {
        // List 3 at command 12 on the immediate context reads " [immediate context, command list
        // 3, command 12]".
        text += ", command list " + std::to_string(m_replaying->number()) + ", command " +
                std::to_string(m_replay_command);
    }
    return text + "]";
}

void context::report(D3D11_MESSAGE_SEVERITY severity, const char* id, const std::string& text) {
    state().report(severity, id, text + where());
}

template <class T>
void context::assign(T*& slot, T* object) {
    if (slot == object) return;
    if (m_deferred) {
        // The slot itself owns no count. The set keeps the object even after the slot is
        // overwritten, because records already appended may still name it.
        keep(object);
        slot = object;
        return;
    }
    // The new reference is taken first and the slot updated before the old one is released, so the
    // slot never points at an object that Release has just deleted.
    if (object != nullptr) object->AddRef();
    T* old = std::exchange(slot, object);
    if (old != nullptr) old->Release();
}

// The template's body is visible only in this source file, so a pointer type bound from another
// one needs its instantiation here or the program does not link.
template void context::assign(buffer*&, buffer*);
template void context::assign(shader_resource_view*&, shader_resource_view*);
template void context::assign(sampler_state*&, sampler_state*);
template void context::assign(vertex_shader*&, vertex_shader*);
template void context::assign(pixel_shader*&, pixel_shader*);
template void context::assign(input_layout*&, input_layout*);
template void context::assign(render_target_view*&, render_target_view*);
template void context::assign(depth_stencil_view*&, depth_stencil_view*);
template void context::assign(blend_state*&, blend_state*);
template void context::assign(depth_stencil_state*&, depth_stencil_state*);
template void context::assign(rasterizer_state*&, rasterizer_state*);

void context::keep(IUnknown* object) { m_references.insert(object); }

void context::reset_state() {
    // Deferred slots only borrow their objects; releasing them here would drop counts that
    // m_references still has to release.
    if (!m_deferred) {
        for_each_object(m_state, [](IUnknown* object) {
            if (object != nullptr) object->Release();
        });
    }
    m_state = pipeline_state{};
    m_validated = false;
}

void context::ClearState() {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("ClearState");
    // Recorded as well as applied: the replay clears at the same point in the sequence, and this
    // context's own state stays in step for comparing later bindings. The command concerns no
    // single stage, so the stage given is a filler.
    if (m_deferred) record<value_record>(command::clear_state, shader_stage_index::vertex);
    reset_state();
}

void context::Flush() {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("Flush");
    ++m_counters.flushes;
}

D3D11_DEVICE_CONTEXT_TYPE context::GetType() {
    return m_deferred ? D3D11_DEVICE_CONTEXT_DEFERRED : D3D11_DEVICE_CONTEXT_IMMEDIATE;
}

void context::enable_call_log(bool on) {
    if (!on) {
        m_call_log.reset();
    } else if (!m_call_log) {
        m_call_log = std::make_unique<std::vector<std::string>>();
    }
}

std::vector<std::string> context::take_call_log() {
    // Hands over the lines gathered so far and leaves an empty log that goes on recording.
    return m_call_log ? std::exchange(*m_call_log, {}) : std::vector<std::string>{};
}

void context::enable_draw_records(bool on) {
    if (!on) {
        m_draw_records.reset();
    } else if (!m_draw_records) {
        m_draw_records = std::make_unique<std::vector<d3d11_test::draw_record>>();
    }
}

std::vector<d3d11_test::draw_record> context::take_draw_records() {
    return m_draw_records ? std::exchange(*m_draw_records, {})
                          : std::vector<d3d11_test::draw_record>{};
}

// The cast is unchecked, so `native` must be a context of this layer.
context* as_context(ID3D11DeviceContext* native) { return static_cast<context*>(native); }

} // namespace win32::d3d11
