#pragma once
// What a device shares with its children and outlives it: the runtime it was made on,
// its validation messages and the count of live children. Children hold it, not the
// device, so a child released after its device still finds it.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/d3d11_info_queue.h"
#include "platform/d3d11/test_api.h"

namespace win32::d3d11 {

class device_state {
public:
    device_state(const d3d11_test::runtime_options& runtime, D3D_FEATURE_LEVEL level,
                 UINT flags);

    const d3d11_test::runtime_options& runtime() const { return m_runtime; }
    D3D_FEATURE_LEVEL level() const { return m_level; }
    UINT flags() const { return m_flags; }
    bool debug() const { return m_debug.load(std::memory_order_relaxed); }
    void force_debug(bool on) { m_debug.store(on, std::memory_order_relaxed); }

    void report(D3D11_MESSAGE_SEVERITY severity, std::string_view id, std::string description);
    HRESULT add_callback(D3D11_MESSAGE_CALLBACK callback, void* context, DWORD* cookie);
    HRESULT remove_callback(DWORD cookie);
    UINT64 message_count() const;
    void clear_messages();
    std::vector<d3d11_test::message> messages() const;
    void set_throw_on_message(bool on) { m_throw = on; }

    // Numbers command lists in order of finishing, for messages about replayed commands.
    UINT64 next_list_number() { return m_lists.fetch_add(1, std::memory_order_relaxed) + 1; }

    void child_created() { m_live.fetch_add(1, std::memory_order_relaxed); }
    void child_destroyed() { m_live.fetch_sub(1, std::memory_order_relaxed); }
    int live_children() const { return m_live.load(std::memory_order_relaxed); }

    // The device while it lives, with a reference added for the caller; null afterwards.
    ID3D11Device* device_reference();
    void set_device(ID3D11Device* device);

private:
    struct callback {
        D3D11_MESSAGE_CALLBACK function;
        void* context;
        DWORD cookie;
    };

    const d3d11_test::runtime_options m_runtime;
    const D3D_FEATURE_LEVEL m_level;
    const UINT m_flags;
    std::atomic<bool> m_debug;
    std::atomic<int> m_live{0};
    std::atomic<UINT64> m_lists{0};

    mutable std::mutex m_mutex;
    ID3D11Device* m_device = nullptr;
    std::vector<callback> m_callbacks;
    DWORD m_next_cookie = 1;
    std::vector<d3d11_test::message> m_messages;
    UINT64 m_message_count = 0;
    bool m_throw = false;
};

} // namespace win32::d3d11
