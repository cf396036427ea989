#pragma once
// Loaded modules: enough of LoadLibraryW and FreeLibrary for a program to ask whether a
// graphics runtime is present. "vulkan-1.dll" stands for the system's Vulkan loader
// ("libvulkan.so.1"); the Direct3D modules ("d3d11.dll", "d3d12.dll", "dxgi.dll",
// "d3dcompiler_47.dll") are this layer's own and always present. Other names are not found.
#include "platform/types.h"
#include "platform/window_types.h"

namespace win32 {

// As on Windows, loading a module again returns the same handle and counts one more
// reference; names compare without regard to case. Null with ERROR_MOD_NOT_FOUND when the
// module is missing or cannot be loaded. Tests make the next call fail through
// win32::faults ("LoadLibraryW").
HMODULE LoadLibraryW(LPCWSTR file_name);
// Drops one reference; the last unloads. FALSE with ERROR_INVALID_HANDLE for a handle
// that names no loaded module.
BOOL FreeLibrary(HMODULE module);

} // namespace win32
