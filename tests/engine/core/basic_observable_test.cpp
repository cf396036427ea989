#include "engine/core/basic_observable.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vyre {
namespace {

// Records, in one shared log, which observer received each event.
struct recording_observer : observer<int> {
    int id = 0;
    std::vector<int>* log = nullptr;
    void on_notify(const int& event) override { log->push_back(id * 100 + event); }
};

class observers : public ::testing::Test {
protected:
    observers() {
        for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
            pool[i].id = i + 1;
            pool[i].log = &log;
        }
    }
    recording_observer& o(int id) { return pool[id - 1]; }
    // The ids of the observers, in the order the event reached them.
    std::vector<int> order() {
        log.clear();
        subject.notify(0);
        std::vector<int> ids;
        for (int entry : log) {
            ids.push_back(entry / 100);
        }
        return ids;
    }

    std::vector<int> log;
    std::array<recording_observer, 20> pool;
    basic_observable<int> subject;
};

struct removal_case {
    int added; // o1 .. o<added>
    int removed;
    std::vector<int> order;
};

class removal_order : public observers, public ::testing::WithParamInterface<removal_case> {};

TEST_P(removal_order, remaining_observers_are_notified_in_slot_order) {
    for (int id = 1; id <= GetParam().added; ++id) {
        subject.add(o(id));
    }
    subject.remove(o(GetParam().removed));
    EXPECT_EQ(order(), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    table, removal_order,
    ::testing::Values(removal_case{5, 2, {1, 5, 3, 4}},     // the fifth moves into the slot
                    removal_case{6, 2, {1, 6, 3, 4, 5}},  // the vector's last moves in
                    removal_case{6, 5, {1, 2, 3, 4, 6}},  // removed from the vector
                    removal_case{3, 1, {3, 2}},           // the last inline moves in
                    removal_case{3, 9, {1, 2, 3}}),
    [](const auto& info) { return vyre::testing::case_name("remove", info.param.removed, "of", info.param.added); });      // never added: nothing changes

TEST_F(observers, every_observer_receives_the_event_inline_first) {
    for (int id = 1; id <= 20; ++id) { // past several growths of the vector
        subject.add(o(id));
    }
    subject.notify(7);
    ASSERT_EQ(log.size(), 20u);
    for (int id = 1; id <= 20; ++id) {
        EXPECT_EQ(log[id - 1], id * 100 + 7);
    }
}

TEST_F(observers, removing_everyone_empties_the_list_and_it_fills_again) {
    for (int id = 1; id <= 7; ++id) {
        subject.add(o(id));
    }
    for (int id = 1; id <= 7; ++id) {
        subject.remove(o(id));
    }
    EXPECT_TRUE(order().empty());
    subject.add(o(3));
    subject.add(o(1));
    EXPECT_EQ(order(), (std::vector<int>{3, 1}));
}

TEST_F(observers, empty_observable_ignores_remove_and_notify) {
    subject.remove(o(1));
    EXPECT_TRUE(order().empty());
}

// Adding and removing take the lock; run under the tsan preset as well.
TEST(basic_observable, concurrent_adds_and_removes_keep_the_list_whole) {
    constexpr int thread_count = 8;
    constexpr int rounds = 200;
    basic_observable<int> subject;
    std::vector<int> log;
    std::array<recording_observer, thread_count * 2> pool;
    for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
        pool[i].id = i + 1;
        pool[i].log = &log;
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                subject.add(pool[2 * t]);
                subject.add(pool[2 * t + 1]);
                subject.remove(pool[2 * t + (r % 2)]);
                subject.remove(pool[2 * t + 1 - (r % 2)]);
            }
            subject.add(pool[2 * t]); // each thread leaves one observer behind
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    subject.notify(0);
    std::vector<int> ids;
    for (int entry : log) {
        ids.push_back(entry / 100);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
}

} // namespace
} // namespace vyre
