#pragma once
// Failed DXGI calls. Creating a swap chain that DXGI reports occluded is an error of its
// own, which test initialisation catches first.
#include <string>

#include "engine/graphics/graphics_error.h"
#include "platform/types.h"

namespace vyre::dxgi {

// "DXGI call %1% failed [%2%]": the call's name and its result in signed decimal.
class function_error : public graphics::graphics_exception {
public:
    function_error(win32::HRESULT result, const std::string& call);
    win32::HRESULT result() const { return m_result; }

private:
    win32::HRESULT m_result;
};

class create_swap_chain_status_occluded : public function_error {
public:
    using function_error::function_error;
};

} // namespace vyre::dxgi
