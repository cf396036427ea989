/*
 * Forwards the test interface to the device state and contexts behind the public Direct3D
 * pointers. A device_observer shares ownership of the device's state, so its counts and messages
 * can still be read after the device is released. The context functions convert the interface
 * pointer and call the method of the same name, while read_back copies resource memory once
 * pending clears are written.
 */
#include "platform/d3d11/test_api.h"

#include "platform/d3d11/context.h"
#include "platform/d3d11/device.h"

namespace win32::d3d11_test {
namespace {

// The result is dereferenced at once, so the pointer must be a non-null context of this layer.
d3d11::context& context_of(ID3D11DeviceContext* native) { return *d3d11::as_context(native); }

int count_of(const std::vector<message>& messages, bool errors) {
    int count = 0;
    for (const auto& m : messages) {
        // Severities run from corruption (0) through error (1) to warning (2), so this takes in
        // both of the worst kinds; info and message severities are counted by neither mode.
        const bool error = m.severity <= D3D11_MESSAGE_SEVERITY_ERROR;
        const bool warning = m.severity == D3D11_MESSAGE_SEVERITY_WARNING;
        count += (errors ? error : warning) ? 1 : 0;
    }
    return count;
}

} // namespace

device_observer::device_observer(ID3D11Device* device)
    : m_state(d3d11::as_device(device)->shared_state()) {}

device_observer::~device_observer() = default;

int device_observer::live_objects() const { return m_state->live_children(); }
std::vector<message> device_observer::messages() const { return m_state->messages(); }
int device_observer::error_count() const { return count_of(m_state->messages(), true); }
int device_observer::warning_count() const { return count_of(m_state->messages(), false); }
void device_observer::clear_messages() { m_state->clear_messages(); }
void device_observer::force_debug(bool on) { m_state->force_debug(on); }
void device_observer::set_throw_on_message(bool on) { m_state->set_throw_on_message(on); }

context_counters counters(ID3D11DeviceContext* context) { return context_of(context).counters(); }

void enable_call_log(ID3D11DeviceContext* context, bool on) {
    context_of(context).enable_call_log(on);
}

std::vector<std::string> take_call_log(ID3D11DeviceContext* context) {
    return context_of(context).take_call_log();
}

void enable_draw_records(ID3D11DeviceContext* immediate, bool on) {
    context_of(immediate).enable_draw_records(on);
}

std::vector<draw_record> take_draw_records(ID3D11DeviceContext* immediate) {
    return context_of(immediate).take_draw_records();
}

void set_guarded_call_hook(ID3D11DeviceContext* context, std::function<void()> hook) {
    context_of(context).set_guarded_call_hook(std::move(hook));
}

std::size_t arena_chunks(ID3D11DeviceContext* context) { return context_of(context).arena_chunks(); }

std::vector<std::byte> read_back(ID3D11Resource* resource, UINT subresource) {
    d3d11::resource_storage& storage = d3d11::storage_of(resource);
    // An index past the end gives an empty vector rather than a failure, so a test should check
    // the size before it reads bytes.
    if (subresource >= storage.subresource_count()) return {};
    // Must come before the copy: a clear of a whole subresource may exist only as a pending fill,
    // and the memory would still show the older contents.
    storage.materialise(subresource);
    const d3d11::subresource_memory& memory = storage.subresource(subresource);
    // Copies the whole block, so later writes to the resource do not change what the test holds.
    return {memory.bytes(), memory.bytes() + memory.size()};
}

} // namespace win32::d3d11_test
