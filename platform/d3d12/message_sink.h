#pragma once
// Where a device's validation messages go. Every message is counted and the latest ones
// kept for tests; registered callbacks (the engine's log) receive each as it is raised.
// In throw mode (tests only) the raising call throws d3d12::message_error instead.
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_info_queue.h"

namespace win32::d3d12 {

struct message {
    D3D12_MESSAGE_SEVERITY severity = D3D12_MESSAGE_SEVERITY_ERROR;
    std::string id;
    std::string description;
};

struct message_error : std::exception {
    explicit message_error(message m) : raised(std::move(m)) {}
    const char* what() const noexcept override { return raised.id.c_str(); }
    message raised;
};

class message_sink {
public:
    static constexpr std::size_t kept_messages = 256;

    void report(D3D12_MESSAGE_SEVERITY severity, const char* id, const std::string& description);
    void error(const char* id, const std::string& description) {
        report(D3D12_MESSAGE_SEVERITY_ERROR, id, description);
    }

    DWORD add_callback(D3D12_MESSAGE_CALLBACK callback, void* context);
    bool remove_callback(DWORD cookie);
    UINT64 count() const { return m_count.load(std::memory_order_relaxed); }
    std::vector<message> kept() const;
    void clear();
    void set_throw(bool on) { m_throw.store(on, std::memory_order_relaxed); }

private:
    struct registration {
        DWORD cookie;
        D3D12_MESSAGE_CALLBACK callback;
        void* context;
    };

    mutable std::mutex m_mutex;
    std::vector<registration> m_callbacks;
    std::vector<message> m_kept;
    DWORD m_next_cookie = 1;
    std::atomic<UINT64> m_count{0};
    std::atomic<bool> m_throw{false};
};

} // namespace win32::d3d12
