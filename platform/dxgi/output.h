#pragma once
// An output: one monitor of the window layer's monitor table. Its modes for R8G8B8A8 are the
// monitor's own size at its refresh rate and the common sizes below it.
#include <vector>

#include "platform/dxgi/dxgi_api.h"

namespace win32::dxgi {

class output final : public com_object<IDXGIOutput> {
public:
    output(com_ptr<IDXGIAdapter> parent, HMONITOR monitor, bool attached = true)
        : m_parent(std::move(parent)), m_monitor(monitor), m_attached(attached) {}

    HRESULT GetParent(REFIID riid, void** parent) override;
    HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override;
    HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* count,
                               DXGI_MODE_DESC* modes) override;

    // The monitor's refresh rate in Hz, 60 when the layer does not say.
    UINT refresh_rate() const;

private:
    std::vector<DXGI_MODE_DESC> modes(DXGI_FORMAT format) const;

    com_ptr<IDXGIAdapter> m_parent;
    HMONITOR m_monitor;
    bool m_attached;
};

// The monitors of the table, in its order.
std::vector<HMONITOR> monitor_list();

} // namespace win32::dxgi
