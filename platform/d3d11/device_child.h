#pragma once
// The base of every object a device creates: it holds the device's shared record, counts
// itself among the device's live children and answers GetDevice.
#include <memory>

#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/device_state.h"

namespace win32::d3d11 {

template <class Interface>
class device_child : public com_object<Interface> {
public:
    void GetDevice(ID3D11Device** device) override {
        if (device != nullptr) *device = m_state->device_reference();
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

} // namespace win32::d3d11
