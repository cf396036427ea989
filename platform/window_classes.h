#pragma once
// Window classes: a name and module, the procedure every window of the class shares, and a
// few defaults. Names compare without regard to case; each class gets an atom in
// 0xC000-0xFFFF that stands for its name.
#include "platform/window_types.h"

namespace win32 {

// Validates cbSize and the procedure (ERROR_INVALID_PARAMETER); a name already registered
// for the module gives ERROR_CLASS_ALREADY_EXISTS. Returns the atom, or 0.
ATOM RegisterClassExW(const WNDCLASSEXW* window_class);
// `name` may be MAKEINTATOM(atom). Fails with ERROR_CLASS_DOES_NOT_EXIST for an unknown
// class and ERROR_CLASS_HAS_WINDOWS while windows of the class live.
BOOL UnregisterClassW(const wchar_t* name, HINSTANCE instance);
// Fills the class's fields (cbSize must be set); ERROR_CLASS_DOES_NOT_EXIST when unknown.
BOOL GetClassInfoExW(HINSTANCE instance, const wchar_t* name, WNDCLASSEXW* window_class);

// The module of the program for a null name; any other module is not found
// (ERROR_MOD_NOT_FOUND).
HMODULE GetModuleHandleW(const wchar_t* module_name);

// Only the system cursors with a null instance are served; each is a fixed handle.
HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* cursor_name);

} // namespace win32
