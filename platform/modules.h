#pragma once
// Loaded modules: enough of LoadLibraryW and FreeLibrary for a program to ask whether a
// graphics runtime is present. "vulkan-1.dll" stands for the system's Vulkan loader
// ("libvulkan.so.1"); the Direct3D modules ("d3d11.dll", "d3d12.dll", "dxgi.dll",
// "d3dcompiler_47.dll") are this layer's own and always present. Other names are not found.
#include <memory>

#include "platform/types.h"

namespace win32 {

// A module stays loaded while any handle to it lives.
class module_object {
public:
    virtual ~module_object() = default;
};

using HMODULE = std::shared_ptr<module_object>;

// Null with ERROR_MOD_NOT_FOUND when the module is missing or cannot be loaded; the name
// compares without regard to case, as Windows does. Tests make the next call fail through
// win32::faults ("LoadLibraryW").
HMODULE LoadLibraryW(LPCWSTR file_name);
// Releases this handle; FALSE with ERROR_INVALID_HANDLE for a null one.
BOOL FreeLibrary(HMODULE& module);

} // namespace win32
