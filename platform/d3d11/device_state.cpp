#include "platform/d3d11/device_state.h"

#include <algorithm>

namespace win32::d3d11 {
namespace {

// Tests read the stored messages; a long run only counts them.
constexpr std::size_t stored_message_limit = 1000;

} // namespace

device_state::device_state(const d3d11_test::runtime_options& runtime, D3D_FEATURE_LEVEL level,
                           UINT flags)
    : m_runtime(runtime),
      m_level(level),
      m_flags(flags),
      m_debug((flags & D3D11_CREATE_DEVICE_DEBUG) != 0) {}

void device_state::report(D3D11_MESSAGE_SEVERITY severity, std::string_view id,
                          std::string description) {
    d3d11_test::message message{severity, std::string(id), std::move(description)};
    std::vector<callback> callbacks;
    bool throws = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_message_count;
        if (m_messages.size() < stored_message_limit) m_messages.push_back(message);
        callbacks = m_callbacks;
        throws = m_throw;
    }
    // Outside the lock: a callback may call back into the device.
    for (const auto& entry : callbacks) {
        entry.function(severity, message.id.c_str(), message.description.c_str(), entry.context);
    }
    if (throws) throw d3d11_test::message_error(std::move(message));
}

HRESULT device_state::add_callback(D3D11_MESSAGE_CALLBACK callback, void* context,
                                   DWORD* cookie) {
    if (callback == nullptr || cookie == nullptr) return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    *cookie = m_next_cookie++;
    m_callbacks.push_back({callback, context, *cookie});
    return S_OK;
}

HRESULT device_state::remove_callback(DWORD cookie) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                                    [cookie](const callback& c) { return c.cookie == cookie; });
    if (found == m_callbacks.end()) return E_INVALIDARG;
    m_callbacks.erase(found);
    return S_OK;
}

UINT64 device_state::message_count() const {
    std::lock_guard lock(m_mutex);
    return m_message_count;
}

void device_state::clear_messages() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_message_count = 0;
}

std::vector<d3d11_test::message> device_state::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

ID3D11Device* device_state::device_reference() {
    std::lock_guard lock(m_mutex);
    if (m_device != nullptr) m_device->AddRef();
    return m_device;
}

void device_state::set_device(ID3D11Device* device) {
    std::lock_guard lock(m_mutex);
    m_device = device;
}

} // namespace win32::d3d11
