#pragma once
// A DXGI output with its description and its monitor's information, both read once when
// the output is made.
#include "platform/dxgi/dxgi_api.h"
#include "platform/window_types.h"

namespace vyre::dxgi {

class output {
public:
    // Takes over the reference. Throws function_error "IDXGIOutput::GetDesc".
    explicit output(win32::com_ptr<win32::IDXGIOutput> native);

    win32::IDXGIOutput* native() const { return m_native.get(); }
    const win32::DXGI_OUTPUT_DESC& desc() const { return m_desc; }
    const win32::MONITORINFOEXW& monitor_info() const { return m_monitor; }
    bool is_primary() const;

    // The mode of the requested format closest to the requested size (the smallest
    // |dw| + |dh|), then to its refresh rate; the first of equals. Throws graphics_error
    // "output: No display mode for requested format available." when the format has none.
    win32::DXGI_MODE_DESC find_closest_display_mode(const win32::DXGI_MODE_DESC& requested) const;

private:
    win32::com_ptr<win32::IDXGIOutput> m_native;
    win32::DXGI_OUTPUT_DESC m_desc{};
    win32::MONITORINFOEXW m_monitor;
};

} // namespace vyre::dxgi
