#include "engine/core/random_index.h"

#include <cstdint>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre::math {

int random_index(std::mt19937& engine, int n) {
    // n comes from scene data (a count range); % 0 would end the process.
    if (n <= 0) {
        throw exceptions::any_error(
            format_message("random_index: the count must be positive, not %1%", n));
    }
    constexpr std::uint32_t range = 0x80000000u;
    const auto count = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = range - range % count;
    std::uint32_t value = 0;
    do {
        value = static_cast<std::uint32_t>(engine()) & 0x7FFFFFFFu;
    } while (value >= limit);
    return static_cast<int>(value % count);
}

} // namespace vyre::math
