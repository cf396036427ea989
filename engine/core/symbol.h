#pragma once
// An interned name: its index in the symbol table that made it. Comparing symbols compares
// indices, so tables of names are sorted and searched without touching the text.
#include <compare>
#include <cstdint>

namespace vyre {

class symbol_table;

class symbol {
public:
    symbol(std::uint64_t index, const symbol_table* table) : m_index(index), m_table(table) {}

    std::uint64_t index() const { return m_index; }
    const symbol_table* table() const { return m_table; }

    // Meaningful only between symbols of one table.
    friend bool operator==(const symbol& a, const symbol& b) { return a.m_index == b.m_index; }
    friend std::strong_ordering operator<=>(const symbol& a, const symbol& b) {
        return a.m_index <=> b.m_index;
    }

private:
    std::uint64_t m_index;
    const symbol_table* m_table;
};

} // namespace vyre
