#include "engine/graphics/dxgi/dxgi_error.h"

#include "engine/core/format.h"

namespace vyre::dxgi {

function_error::function_error(win32::HRESULT result, const std::string& call) : m_result(result) {
    set_message(format_message("DXGI call %1% failed [%2%]", call, static_cast<int>(result)).c_str());
}

} // namespace vyre::dxgi
