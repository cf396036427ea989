#pragma once
// The base of every object a device creates: it holds the device's shared record, counts
// itself among the device's live children and answers GetDevice.
#include <memory>

#include "platform/d3d12/device_state.h"

namespace win32::d3d12 {

template <class Interface>
class device_child : public com_object<Interface> {
public:
    HRESULT SetName(LPCWSTR) override { return S_OK; }
    HRESULT GetDevice(REFIID riid, void** device) override {
        if (device == nullptr) return E_POINTER;
        *device = nullptr;
        ID3D12Device* owner = m_state->device();
        return owner != nullptr ? owner->QueryInterface(riid, device) : E_FAIL;
    }

    device_state& state() const { return *m_state; }
    const std::shared_ptr<device_state>& shared_state() const { return m_state; }

protected:
    explicit device_child(std::shared_ptr<device_state> state) : m_state(std::move(state)) {
        m_state->child_created();
    }
    ~device_child() override { m_state->child_destroyed(); }

private:
    std::shared_ptr<device_state> m_state;
};

} // namespace win32::d3d12
