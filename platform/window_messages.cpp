#include "platform/window_messages.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/errors.h"
#include "platform/text.h"
#include "platform/window_state.h"
#include "platform/x11_broadcast.h"

namespace win32 {
namespace {

struct case_blind_less {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](wchar_t x, wchar_t y) {
                                                return std::towlower(x) < std::towlower(y);
                                            });
    }
};

struct message_registry {
    std::mutex lock;
    std::map<std::wstring, UINT, case_blind_less> ids;
    // The name each id was first registered with, for the X atom.
    std::map<UINT, std::string> names;
    UINT next = 0xC000;
    std::function<void(const broadcast_message&)> observer;
};

message_registry& registry() {
    static message_registry instance;
    return instance;
}

} // namespace

UINT RegisterWindowMessageW(const wchar_t* name) {
    if (name == nullptr || *name == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& r = registry();
    std::lock_guard guard(r.lock);
    const auto [entry, inserted] = r.ids.try_emplace(name, r.next);
    if (inserted) {
        r.names[r.next] = narrow_text(name);
        ++r.next;
    }
    return entry->second;
}

BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    if (window != HWND_BROADCAST) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& r = registry();
    std::function<void(const broadcast_message&)> observer;
    std::string name;
    {
        std::lock_guard guard(r.lock);
        observer = r.observer;
        const auto registered = r.names.find(message);
        if (registered != r.names.end()) {
            name = registered->second;
        }
    }
    // This thread's own windows hear it first, straight from the caller.
    detail::send_to_thread_windows(message, w_param, l_param);
    if (observer) {
        observer({message, w_param, l_param});
    }
    if (!name.empty()) {
        detail::x11_broadcast(name, w_param, l_param);
    }
    return TRUE;
}

void set_broadcast_observer(std::function<void(const broadcast_message&)> observer) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    r.observer = std::move(observer);
}

struct broadcast_recorder::state {
    std::mutex lock;
    std::vector<broadcast_message> records;
};

broadcast_recorder::broadcast_recorder() : m_state(std::make_shared<state>()) {
    set_broadcast_observer([recorded = m_state](const broadcast_message& m) {
        std::lock_guard guard(recorded->lock);
        recorded->records.push_back(m);
    });
}

broadcast_recorder::~broadcast_recorder() { set_broadcast_observer({}); }

std::vector<broadcast_message> broadcast_recorder::take() {
    std::lock_guard guard(m_state->lock);
    return std::exchange(m_state->records, {});
}

} // namespace win32
