/*
 * Hands out command memory and object references to recordings and takes them back together in
 * Reset, which empties the chunks but keeps them for refilling.
 */
#include "platform/d3d12/command_allocator.h"

namespace win32::d3d12 {

HRESULT command_allocator::Reset() {
    if (m_open || pending()) {
        state().sink().error("COMMAND_ALLOCATOR_SYNC",
                             "ID3D12CommandAllocator::Reset: a command list recorded from it is "
                             "still open or pending on a queue");
        return E_FAIL;
    }
    for (auto& chunk : m_chunks) chunk->used = 0;
    m_next_free = 0;
    m_recordings.clear();
    m_kept.clear();
    // Otherwise the first `keep` after Reset could match the old pointer and take no reference.
    m_last_kept = nullptr;
    return S_OK;
}

recording* command_allocator::open(UINT64 list) {
    if (m_open) return nullptr;
    m_open = true;
    // A deque does not move its elements when it grows at the end, so recordings handed out
    // earlier stay valid.
    recording& commands = m_recordings.emplace_back();
    commands.list = list;
    return &commands;
}

command_chunk* command_allocator::take_chunk() {
    if (m_next_free == m_chunks.size()) m_chunks.push_back(std::make_unique<command_chunk>());
    command_chunk* chunk = m_chunks[m_next_free++].get();
    chunk->used = 0;
    return chunk;
}

// Skips back-to-back repeats only: A, A, B, A holds A twice.
void command_allocator::keep(IUnknown* object) {
    if (object == nullptr || object == m_last_kept) return;
    m_last_kept = object;
    m_kept.emplace_back(object);
}

command_allocator* as_command_allocator(ID3D12CommandAllocator* allocator) {
    return static_cast<command_allocator*>(allocator);
}

} // namespace win32::d3d12
