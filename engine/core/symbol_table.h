#pragma once
// Interns names: every distinct string gets a small index, in order of first interning.
// "" is always index 0. Names are never removed, so indices stay valid while the table lives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/light_mutex.h"
#include "engine/core/symbol.h"

namespace vyre {

// Safe to use from any thread. Neither copyable nor movable: symbols point at their table.
class symbol_table {
public:
    // Throws any_error "light_mutex construction failed" when its lock cannot be made.
    symbol_table();
    symbol_table(const symbol_table&) = delete;
    symbol_table& operator=(const symbol_table&) = delete;

    symbol intern(const char* name);
    symbol intern(const std::string& name);

    // A copy of the name at `index`, taken under the lock: a concurrent intern may move the
    // stored names. Throws any_error for an index the table never gave out.
    std::string name(std::uint64_t index) const;
    std::string name(const symbol& s) const { return name(s.index()); }

    // The number of names interned so far, "" included.
    std::size_t size() const;

private:
    // Caller holds the lock. A linear scan: the table holds hundreds of names at most.
    symbol intern_unlocked(std::string_view name);

    mutable concurrent::light_mutex m_mutex;
    std::vector<std::string> m_names;
};

} // namespace vyre
