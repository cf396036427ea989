#pragma once
// The device's upload ring: one persistently mapped UPLOAD buffer that initial and updated
// data pass through on their way into default-heap resources. An allocation that does not
// fit before the end flushes (the flush function runs and waits for everything recorded
// out of the ring) and restarts at the base.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

struct upload_allocation {
    std::byte* cpu = nullptr;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;  // from the ring's base
};

class upload_buffer {
public:
    upload_buffer() = default;
    ~upload_buffer();
    upload_buffer(const upload_buffer&) = delete;
    upload_buffer& operator=(const upload_buffer&) = delete;

    win32::HRESULT create(win32::ID3D12Device* device, std::uint64_t size, std::function<void()> flush);
    // `size` at most capacity(): larger data needs a buffer of its own (dx12_error otherwise,
    // never a write past the mapping). An empty flush function throws bad_function_call on
    // a wrap.
    upload_allocation allocate(std::uint64_t size, std::uint32_t alignment);
    void rewind() { m_cursor = m_base; }

    win32::ID3D12Resource* native() const { return m_resource.get(); }
    std::uint64_t capacity() const { return static_cast<std::uint64_t>(m_end - m_base); }
    std::uint64_t cursor_offset() const { return static_cast<std::uint64_t>(m_cursor - m_base); }

private:
    std::byte* m_base = nullptr;
    std::byte* m_cursor = nullptr;
    std::byte* m_end = nullptr;
    std::function<void()> m_flush;
    win32::com_ptr<win32::ID3D12Resource> m_resource;
};

} // namespace vyre::graphics::dx12
