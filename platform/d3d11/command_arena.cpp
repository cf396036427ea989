/*
 * Recycles the memory that deferred contexts record into. command_writer lays records end to end
 * in chunks from chunk_pool, and reference_set holds one reference per distinct object in a table
 * of pointers. Chunks and emptied tables that come back to the pool are handed out again before
 * new ones are made.
 */
#include "platform/d3d11/command_arena.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace win32::d3d11 {
namespace {

constexpr std::size_t first_set_capacity = 64;

// Aligned pointers end in zero bits, and the low bits of a product depend only on the low bits of
// its factors, so the index is taken from bit 20 up. Masking reaches every slot only if the table
// size is a power of two.
std::size_t slot_of(IUnknown* object, std::size_t mask) {
    auto value = reinterpret_cast<std::uintptr_t>(object);
    value ^= value >> 17;
    value *= 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(value >> 20) & mask;
}

} // namespace

std::unique_ptr<command_chunk> chunk_pool::take() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            std::unique_ptr<command_chunk> chunk = std::move(m_free.back());
            m_free.pop_back();
            chunk->used = 0;
            return chunk;
        }
        ++m_made;
    }
    // Allocated after the lock is dropped, so a thread giving chunks back does not wait for it.
    return std::make_unique<command_chunk>();
}

void chunk_pool::give_back(std::vector<std::unique_ptr<command_chunk>> chunks) {
    std::lock_guard lock(m_mutex);
    for (auto& chunk : chunks) m_free.push_back(std::move(chunk));
}

std::vector<IUnknown*> chunk_pool::take_set_storage() {
    std::lock_guard lock(m_mutex);
    if (m_free_sets.empty()) return {};
    std::vector<IUnknown*> storage = std::move(m_free_sets.back());
    m_free_sets.pop_back();
    return storage;
}

void chunk_pool::give_back_set_storage(std::vector<IUnknown*> storage) {
    if (storage.empty()) return;
    std::lock_guard lock(m_mutex);
    m_free_sets.push_back(std::move(storage));
}

std::size_t chunk_pool::chunks_made() const {
    std::lock_guard lock(m_mutex);
    return m_made;
}

reference_set::reference_set(std::vector<IUnknown*> storage) : m_slots(std::move(storage)) {
    if (m_slots.empty()) m_slots.assign(first_set_capacity, nullptr);
}

reference_set::~reference_set() { release_all(); }

reference_set::reference_set(reference_set&& other) noexcept
    : m_slots(std::move(other.m_slots)), m_size(std::exchange(other.m_size, 0)) {}

reference_set& reference_set::operator=(reference_set&& other) noexcept {
    if (this != &other) {
        release_all();
        m_slots = std::move(other.m_slots);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void reference_set::insert(IUnknown* object) {
    if (object == nullptr) return;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = slot_of(object, mask);; at = (at + 1) & mask) {
        if (m_slots[at] == object) return;
        if (m_slots[at] == nullptr) {
            object->AddRef();
            m_slots[at] = object;
            // At most half the slots are filled, so a probe for an absent object always meets a
            // null and stops. With 64 slots the 33rd object makes 66 > 64 and doubles the table to
            // 128.
            if (++m_size * 2 > m_slots.size()) grow();
            return;
        }
    }
}

void reference_set::grow() {
    std::vector<IUnknown*> old(m_slots.size() * 2, nullptr);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (IUnknown* object : old) {
        if (object == nullptr) continue;
        std::size_t at = slot_of(object, mask);
        while (m_slots[at] != nullptr) at = (at + 1) & mask;
        // The reference moves with the pointer, so the counts stay as they are.
        m_slots[at] = object;
    }
}

// Leaves the set without slots. insert takes its mask from the slot count, so a new set must be
// assigned before anything is inserted again.
std::vector<IUnknown*> reference_set::release_all() {
    for (IUnknown*& object : m_slots) {
        if (object != nullptr) std::exchange(object, nullptr)->Release();
    }
    m_size = 0;
    return std::move(m_slots);
}

std::byte* command_writer::append(command code, std::uint16_t stage, std::size_t payload) {
    // Rounded up to a multiple of 8 so the next header is aligned: a 12-byte payload after the
    // 8-byte header gives 27 & ~7 = 24.
    const std::size_t size = (sizeof(record_header) + payload + 7) & ~std::size_t{7};
    if (size > command_chunk_bytes) throw std::length_error("command record too large");
    if (m_chunks.empty() || m_chunks.back()->used + size > command_chunk_bytes) {
        m_chunks.push_back(m_pool->take());
    }
    command_chunk& chunk = *m_chunks.back();
    std::byte* at = chunk.bytes + chunk.used;
    const record_header header{code, stage, static_cast<std::uint32_t>(size)};
    std::memcpy(at, &header, sizeof header);
    chunk.used += size;
    return at + sizeof(record_header);
}

} // namespace win32::d3d11
