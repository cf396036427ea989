#pragma once
// A DXGI adapter and its outputs.
#include <memory>
#include <vector>

#include "platform/dxgi/dxgi_api.h"

namespace vyre::dxgi {

class output;

class adapter {
public:
    // Takes over the reference.
    explicit adapter(win32::com_ptr<win32::IDXGIAdapter1> native) : m_native(std::move(native)) {}

    win32::IDXGIAdapter1* native() const { return m_native.get(); }
    // In the order DXGI enumerates them; failures other than the end throw function_error
    // "IDXGIAdapter::EnumOutputs".
    std::vector<std::shared_ptr<output>> enumerate_outputs() const;

private:
    win32::com_ptr<win32::IDXGIAdapter1> m_native;
};

} // namespace vyre::dxgi
