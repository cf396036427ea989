#include "platform/faults.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace win32::faults {
namespace {

struct armed_fault {
    std::string call;
    DWORD code;
};

std::mutex g_mutex;
std::vector<armed_fault> g_faults;
// Lets the hot paths skip the lock while nothing is armed, which is always outside tests.
std::atomic<bool> g_any_armed{false};

} // namespace

void fail_next(std::string_view call, DWORD code) {
    std::lock_guard lock(g_mutex);
    g_faults.push_back({std::string(call), code});
    g_any_armed = true;
}

void clear() {
    std::lock_guard lock(g_mutex);
    g_faults.clear();
    g_any_armed = false;
}

bool take(std::string_view call) {
    if (!g_any_armed.load(std::memory_order_relaxed)) {
        return false;
    }
    std::lock_guard lock(g_mutex);
    for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
        if (it->call == call) {
            SetLastError(it->code);
            g_faults.erase(it);
            g_any_armed = !g_faults.empty();
            return true;
        }
    }
    return false;
}

} // namespace win32::faults
