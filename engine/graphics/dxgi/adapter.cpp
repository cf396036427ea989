#include "engine/graphics/dxgi/adapter.h"

#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/dxgi/output.h"

namespace vyre::dxgi {

std::vector<std::shared_ptr<output>> adapter::enumerate_outputs() const {
    std::vector<std::shared_ptr<output>> outputs;
    for (win32::UINT i = 0;; ++i) {
        win32::com_ptr<win32::IDXGIOutput> found;
        const win32::HRESULT result = m_native->EnumOutputs(i, found.receive());
        if (result == win32::DXGI_ERROR_NOT_FOUND) break;
        if (win32::FAILED(result)) throw function_error(result, "IDXGIAdapter::EnumOutputs");
        outputs.push_back(std::make_shared<output>(std::move(found)));
    }
    return outputs;
}

} // namespace vyre::dxgi
