/*
 * Maps names to indices through a vector in which a name's position is its index. Both intern
 * overloads take the lock and hand over to intern_unlocked, which takes none itself, so a single
 * lock covers the search and the append.
 */
#include "engine/core/symbol_table.h"

#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre {

// Claims index 0 for the empty name, without the lock because no other thread can know the table
// yet.
symbol_table::symbol_table() { intern_unlocked(""); }

symbol symbol_table::intern(const char* name) {
    concurrent::light_lock lock(m_mutex);
    return intern_unlocked(name);
}

symbol symbol_table::intern(const std::string& name) {
    concurrent::light_lock lock(m_mutex);
    return intern_unlocked(name);
}

std::string symbol_table::name(std::uint64_t index) const {
    concurrent::light_lock lock(m_mutex);
    if (index >= m_names.size()) {
        throw exceptions::any_error(
            format_message("Symbol index %1% is not in the symbol table", index));
    }
    return m_names[index];
}

std::size_t symbol_table::size() const {
    concurrent::light_lock lock(m_mutex);
    return m_names.size();
}

symbol symbol_table::intern_unlocked(std::string_view name) {
    // Interning "a", "b", "a" in a new table gives 1, 2, 1.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            return symbol(i, this);
        }
    }
    m_names.emplace_back(name); // strong guarantee: a failed append leaves the table as it was
    return symbol(m_names.size() - 1, this);
}

} // namespace vyre
