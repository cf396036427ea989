#pragma once
// Command memory: the records lists append to fixed-size chunks (a bump pointer, reused
// after Reset), and the references recorded calls keep. Lists borrow chunks from their
// allocator, so one list's commands stay valid until the allocator is reset, which the
// runtime refuses while a list recorded from it is open or pending on a queue.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "platform/d3d12/device_child.h"

namespace win32::d3d12 {

inline constexpr std::size_t command_chunk_bytes = 64 * 1024;

struct command_chunk {
    alignas(16) std::byte bytes[command_chunk_bytes];
    std::size_t used = 0;
};

enum class command : std::uint16_t;

struct record_header {
    command code;
    std::uint16_t size;  // header included, a multiple of 8
    std::uint32_t index; // the call's position in its list, for messages
};
static_assert(sizeof(record_header) == 8);

// One list's commands from its creation or Reset to its Close.
struct recording {
    UINT64 list = 0;
    std::vector<command_chunk*> chunks;
    UINT commands = 0;
};

class command_allocator final : public device_child<ID3D12CommandAllocator> {
public:
    explicit command_allocator(std::shared_ptr<device_state> state) : device_child(std::move(state)) {}

    HRESULT Reset() override;

    // Null when a list is already open on this allocator.
    recording* open(UINT64 list);
    void close() { m_open = false; }
    bool is_open() const { return m_open; }
    // Room for a payload of `bytes` after its header, in the recording's last chunk or a
    // fresh one; `bytes` is at most a chunk. Inline: every recorded call comes here.
    std::byte* append(recording& into, command code, std::size_t bytes) {
        const std::size_t size = (sizeof(record_header) + bytes + 7) & ~std::size_t{7};
        if (into.chunks.empty() || into.chunks.back()->used + size > command_chunk_bytes) {
            into.chunks.push_back(take_chunk());
        }
        command_chunk& chunk = *into.chunks.back();
        std::byte* at = chunk.bytes + chunk.used;
        *reinterpret_cast<record_header*>(at) = {code, static_cast<std::uint16_t>(size), into.commands};
        chunk.used += size;
        ++into.commands;
        return at + sizeof(record_header);
    }
    // A reference held until Reset: objects a recorded call names by pointer.
    void keep(IUnknown* object);

    void queued() { m_pending.fetch_add(1, std::memory_order_acq_rel); }
    void completed() { m_pending.fetch_sub(1, std::memory_order_acq_rel); }
    bool pending() const { return m_pending.load(std::memory_order_acquire) > 0; }
    std::size_t chunks_made() const { return m_chunks.size(); }

private:
    command_chunk* take_chunk();

    std::vector<std::unique_ptr<command_chunk>> m_chunks;
    std::size_t m_next_free = 0;
    std::deque<recording> m_recordings;
    std::vector<com_ptr<IUnknown>> m_kept;
    IUnknown* m_last_kept = nullptr;
    bool m_open = false;
    std::atomic<int> m_pending{0};
};

command_allocator* as_command_allocator(ID3D12CommandAllocator* allocator);

// Calls visit(header, payload) for each record of a recording, in order.
template <class Visit>
void for_each_record(const recording& commands, Visit&& visit) {
    for (const command_chunk* chunk : commands.chunks) {
        for (std::size_t at = 0; at < chunk->used;) {
            const auto* header = reinterpret_cast<const record_header*>(chunk->bytes + at);
            visit(*header, chunk->bytes + at + sizeof(record_header));
            at += header->size;
        }
    }
}

} // namespace win32::d3d12
