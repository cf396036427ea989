#pragma once
// The process-wide hazard slots: every thread publishes the queue nodes it is about to read,
// and a node is freed only when no slot holds it.
//
// Layout: 8 unused words, then one block of 11 words per thread index; a block's first 3
// words are its thread's slots. The 88-byte stride keeps two threads' slots at least 64 bytes
// apart wherever the table lands.
//
// Slots are stored and read with sequential consistency: a reader publishes a node and then
// re-reads the pointer it came from, and that re-read must not be ordered before the publish
// (a plain store may pass a later load on x86), or a scan could miss the slot and free a
// node that is about to be read.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyre::concurrent {

class hazard_pointer_table {
public:
    static constexpr std::size_t k_slots = 3;
    static constexpr std::size_t k_threads = 128;
    static constexpr std::size_t k_lead = 8;
    static constexpr std::size_t k_block = 11;
    static constexpr std::size_t k_words = k_lead + k_block * k_threads;

    // Slot k of the thread with this index; the index must be below k_threads.
    static std::atomic<void*>& slot(std::uint64_t thread_index, std::size_t k) {
        return s_words[k_lead + k_block * thread_index + k];
    }

    // Appends every non-null slot of the first `threads` blocks (at most k_threads).
    static void collect(std::uint64_t threads, std::vector<void*>& out);

private:
    static std::array<std::atomic<void*>, k_words> s_words;
};

static_assert(hazard_pointer_table::k_words == 1416);

} // namespace vyre::concurrent
