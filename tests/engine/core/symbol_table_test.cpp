/*
 * Checks how symbol_table numbers names, finds them again by index, and behaves when its lock
 * cannot be made or many threads use it. Index 0 belongs to the empty name from construction on,
 * and every new name takes the next free index. The tests therefore compare exact indices and
 * sizes.
 */
#include "engine/core/symbol_table.h"

#include <map>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "platform/faults.h"
#include "platform/types.h"

namespace vyre {
namespace {

// Interns the names from first to last and returns their indices in that order, repeats included.
std::vector<std::uint64_t> intern_all(symbol_table& table, const std::vector<std::string>& names) {
    std::vector<std::uint64_t> indices;
    for (const std::string& name : names) {
        indices.push_back(table.intern(name).index());
    }
    return indices;
}

// Symbols hold the table's address.
static_assert(!std::is_copy_constructible_v<symbol_table>);
static_assert(!std::is_move_constructible_v<symbol_table>);

TEST(symbol_table, interns_in_order_of_first_use) {
    symbol_table table;
    EXPECT_EQ(intern_all(table, {"", "a", "a", "A", "ab", ""}),
              (std::vector<std::uint64_t>{0, 1, 1, 2, 3, 0}));
    // Four names remain of the six: the empty one, "a", "A" and "ab".
    EXPECT_EQ(table.size(), 4u);
}

TEST(symbol_table, prefixes_and_embedded_nul_are_distinct_names) {
    symbol_table table;
    // The length is given because construction from a plain character pointer would stop at the
    // NUL and yield "a".
    const std::string with_nul("a\0b", 3);
    EXPECT_EQ(intern_all(table, {"abc", "ab", "abcd", "a", with_nul, "abc", with_nul}),
              (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 1, 5}));
    EXPECT_EQ(table.name(5), with_nul);
}

TEST(symbol_table, c_string_and_string_give_the_same_symbol) {
    symbol_table table;
    const symbol a = table.intern("position");
    const symbol b = table.intern(std::string("position"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.table(), &table);
    EXPECT_LT(table.intern("").index(), a.index());
    // Symbols of one table order by index, not by spelling; the empty name comes first because its
    // index is 0.
    EXPECT_LT(table.intern(""), a);
}

TEST(symbol_table, name_by_index_is_a_copy_and_checks_the_index) {
    symbol_table table;
    const symbol s = table.intern("normal");
    EXPECT_EQ(table.name(s), "normal");
    EXPECT_EQ(table.name(0), "");
    // The table holds indices 0 and 1 here, so 2 is the first one past the end.
    EXPECT_THROW(table.name(2), exceptions::any_error);
}

// The fault has to be armed before the table is constructed, because the constructor makes the
// lock.
TEST(symbol_table, failed_lock_construction_is_reported) {
    win32::faults::fail_next("InitializeCriticalSectionEx", win32::ERROR_NOT_ENOUGH_MEMORY);
    try {
        symbol_table table;
        FAIL() << "no exception";
    } catch (const exceptions::any_error& e) {
        EXPECT_STREQ(e.what(), "light_mutex construction failed");
    }
    win32::faults::clear();
    symbol_table working; // the seam fires once only
    EXPECT_EQ(working.size(), 1u);
}

// Many threads interning one set of names in different orders must agree on one index per
// name. Run under the tsan preset as well.
TEST(symbol_table, concurrent_interns_give_one_index_per_name) {
    constexpr int thread_count = 8;
    // Each thread goes through the 100 names ten times, so it meets every name again and can
    // notice a changed index.
    constexpr int interns_per_thread = 1000;
    constexpr int name_count = 100;
    symbol_table table;
    std::vector<std::map<std::string, std::uint64_t>> seen(thread_count);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&table, &seen, t] {
            for (int i = 0; i < interns_per_thread; ++i) {
                // Odd threads walk the names backwards, each from its own starting point.
                const int step = t % 2 == 0 ? i : name_count - 1 - i % name_count;
                // The shift of 13 per thread separates the starting points: thread 0 begins at
                // name0 and counts up, thread 1 begins at (99 + 13) % 100 = 12 and counts down.
                const std::string name = "name" + std::to_string((step + 13 * t) % name_count);
                const std::uint64_t index = table.intern(name).index();
                // Each thread writes only to its own map, and the vector has its full size before
                // the threads start, so no lock is needed here.
                const auto [entry, added] = seen[t].emplace(name, index);
                if (!added && entry->second != index) {
                    // No name can have this index, so the mark makes the checks after the join
                    // fail in the main thread.
                    entry->second = ~std::uint64_t{0}; // an index that changed
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Starts with 0 for the empty name, which no thread interns. 101 distinct indices with 100 as
    // the highest prove that there are no gaps.
    std::set<std::uint64_t> indices{0};
    for (const auto& names : seen) {
        ASSERT_EQ(names.size(), static_cast<std::size_t>(name_count));
        for (const auto& [name, index] : names) {
            EXPECT_EQ(index, seen[0].at(name)) << name;
            EXPECT_EQ(table.name(index), name);
            indices.insert(index);
        }
    }
    EXPECT_EQ(indices.size(), static_cast<std::size_t>(name_count + 1));
    EXPECT_EQ(table.size(), static_cast<std::size_t>(name_count + 1));
    EXPECT_EQ(*indices.rbegin(), static_cast<std::uint64_t>(name_count));
}

} // namespace
} // namespace vyre
