/*
 * Shares one registered window class among the windows with the same icon. The registry holds weak
 * references only, so the windows' own references decide how long a class lives, and an expired
 * entry stays until it is replaced or swept.
 */
#include "player/ui/window_class.h"

#include <map>
#include <string>

#include "engine/core/win32_error.h"
#include "platform/window_classes.h"
#include "platform/window_constants.h"

namespace player::ui {
namespace {

// By the icon's value, 0 for none. Main thread only, like every window.
std::map<std::uint64_t, std::weak_ptr<window_class>>& registry() {
    static std::map<std::uint64_t, std::weak_ptr<window_class>> instance;
    return instance;
}

std::uint64_t key_of(win32::HICON icon) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(icon));
}

} // namespace

// Windows refuses to unregister a class that still has windows, so a holder must destroy its
// window before letting go of its reference.
window_class::~window_class() { win32::UnregisterClassW(win32::MAKEINTATOM(m_atom), m_instance); }

std::shared_ptr<window_class> class_for_icon(win32::HICON icon, win32::WNDPROC procedure) {
    auto& classes = registry();
    const std::uint64_t key = key_of(icon);
    // Indexing adds an empty entry for a new icon, whose lock() gives null just as an expired one
    // does. When a class is found, `procedure` is not used.
    if (auto existing = classes[key].lock()) {
        return existing;
    }
    // Without an icon the key is 0 and the name ends in "native_window_0". The string has to live
    // until RegisterClassExW returns, since the description only points to it.
    const std::wstring name = L"player::ui::native_window_" + std::to_wstring(key);
    win32::WNDCLASSEXW description;
    description.cbSize = sizeof description;
    // Without this style the windows would get no double-click messages.
    description.style = win32::CS_DBLCLKS;
    description.lpfnWndProc = procedure;
    description.hInstance = win32::GetModuleHandleW(nullptr);
    description.hIcon = icon;
    description.hCursor = win32::LoadCursorW(nullptr, win32::IDC_ARROW);
    description.lpszClassName = name.c_str();
    const win32::ATOM atom = win32::RegisterClassExW(&description);
    if (atom == 0) {
        // Takes back the empty entry that the lookup added.
        classes.erase(key);
        throw vyre::win32_error("RegisterClassEx");
    }
    auto created = std::make_shared<window_class>(description.hInstance, atom);
    classes[key] = created;
    return created;
}

void sweep_window_classes() {
    std::erase_if(registry(), [](const auto& entry) { return entry.second.expired(); });
}

} // namespace player::ui
