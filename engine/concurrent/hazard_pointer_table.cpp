#include "engine/concurrent/hazard_pointer_table.h"

#include <algorithm>

namespace vyre::concurrent {

// Constant-initialised to null, with nothing to destroy at exit, so threads that end during
// static destruction can still clear their slots.
constinit std::array<std::atomic<void*>, hazard_pointer_table::k_words>
    hazard_pointer_table::s_words{};

void hazard_pointer_table::collect(std::uint64_t threads, std::vector<void*>& out) {
    const std::uint64_t blocks = std::min<std::uint64_t>(threads, k_threads);
    for (std::uint64_t t = 0; t < blocks; ++t) {
        for (std::size_t k = 0; k < k_slots; ++k) {
            if (void* node = slot(t, k).load()) {
                out.push_back(node);
            }
        }
    }
}

} // namespace vyre::concurrent
