/*
 * Keeps the table of registered window classes and hands out the fixed module and cursor handles.
 * Registering, unregistering and querying each take the window lock and then look the class up
 * through find_class, by name and module or by atom. The records and the atom counter live in the
 * shared window state, and a record's count of windows decides whether its class may go. The
 * module and cursor calls touch none of that state and take no lock.
 */
#include "platform/window_classes.h"

#include <algorithm>
#include <cwctype>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/window_constants.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

// Compares without regard to case, one character at a time. Both names must end together: "Button"
// against "Butt" stops at index 4 with characters left in the first, so they differ.
bool same_name(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == L'\0';
}

// Here the pointer's own value is the number; it is never dereferenced.
ATOM atom_of(const wchar_t* name) {
    return static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
}

// Where the program's module handle points: a fixed value, like an image base.
instance_object* const k_program_module = reinterpret_cast<instance_object*>(std::uintptr_t{0x400000});
// A made-up address that serves only as a distinct, non-null handle. No object lies there, so it
// must not be read through.
cursor_object* const k_arrow_cursor = reinterpret_cast<cursor_object*>(std::uintptr_t{0x10003});

} // namespace

namespace detail {

// Takes no lock itself: the caller must hold the window lock while the table is searched. The
// shared pointer keeps the record alive even if it is erased from the table later. A null name
// finds nothing, which the callers report as a class that does not exist.
std::shared_ptr<class_record> find_class(const wchar_t* name, HINSTANCE instance) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& record : state().classes) {
        const bool named = IS_INTRESOURCE(name) ? record->atom == atom_of(name)
                                                : same_name(record->name, name);
        // A class atom names its class whatever module asks.
        if (named && (IS_INTRESOURCE(name) || record->instance == instance)) {
            return record;
        }
    }
    return nullptr;
}

} // namespace detail

ATOM RegisterClassExW(const WNDCLASSEXW* window_class) {
    if (faults::take("RegisterClassExW")) {
        return 0;
    }
    // The order matters: the name is read for its first character only after it is known to be
    // neither null nor an atom in pointer form. A new class needs a real, non-empty name.
    if (window_class == nullptr || window_class->cbSize != sizeof(WNDCLASSEXW) ||
        window_class->lpfnWndProc == nullptr || window_class->lpszClassName == nullptr ||
        IS_INTRESOURCE(window_class->lpszClassName) || *window_class->lpszClassName == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard guard(detail::window_lock());
    auto& state = detail::state();
    // The search includes the module, so two modules may each register a class of the same name.
    if (detail::find_class(window_class->lpszClassName, window_class->hInstance)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // 0 is the failure result and so can never be an atom. A counter that has come round to 0 is
    // spent, and every later registration fails here too.
    if (state.next_atom == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto record = std::make_shared<detail::class_record>();
    // Copies the text, so the caller's name buffer need not outlive the call.
    record->name = window_class->lpszClassName;
    record->instance = window_class->hInstance;
    record->atom = state.next_atom++;
    record->style = window_class->style;
    record->procedure = window_class->lpfnWndProc;
    record->icon = window_class->hIcon;
    record->cursor = window_class->hCursor;
    record->background = window_class->hbrBackground;
    state.classes.push_back(record);
    return record->atom;
}

BOOL UnregisterClassW(const wchar_t* name, HINSTANCE instance) {
    if (faults::take("UnregisterClassW")) {
        return FALSE;
    }
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::find_class(name, instance);
    if (!record) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Existing windows still depend on their class, so it stays registered until the count is back
    // to 0.
    if (record->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = detail::state().classes;
    // The search compares pointers and must succeed: the record came from this table and the lock
    // has been held since.
    classes.erase(std::find(classes.begin(), classes.end(), record));
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, const wchar_t* name, WNDCLASSEXW* window_class) {
    if (window_class == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::find_class(name, instance);
    if (!record) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    window_class->style = record->style;
    window_class->lpfnWndProc = record->procedure;
    window_class->hInstance = record->instance;
    window_class->hIcon = record->icon;
    window_class->hCursor = record->cursor;
    window_class->hbrBackground = record->background;
    // Points into the record's own string instead of a copy, so it is valid only while the record
    // exists; a caller that needs the name after the class is unregistered must copy it.
    window_class->lpszClassName = record->name.c_str();
    return TRUE;
}

// Only null, meaning the program itself, is known; any module name fails.
HMODULE GetModuleHandleW(const wchar_t* module_name) {
    if (module_name != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return k_program_module;
}

HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* cursor_name) {
    // Only the system arrow, asked for by number and without a module, is served. The number test
    // comes before atom_of, so a string name is never mistaken for an id.
    if (instance != nullptr || !IS_INTRESOURCE(cursor_name) ||
        atom_of(cursor_name) != IDC_ARROW_ID) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return k_arrow_cursor;
}

} // namespace win32
