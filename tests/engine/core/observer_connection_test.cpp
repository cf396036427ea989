/*
 * Checks that an observer_connection registers an observer with an observable and takes it off
 * again exactly once, whether it is destroyed, reset, connected anew or assigned over. The
 * observers count the events they receive and counting_observable counts removals, so tests see
 * both the effect and the number of calls. Connections can be moved, and their type doesn't depend
 * on the event type.
 */
#include "engine/core/observer_connection.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/basic_observable.h"

namespace vyre {
namespace {

template <typename E>
struct counting_observer : observer<E> {
    int received = 0;
    void on_notify(const E&) override { ++received; }
};

// An observable that counts the removals it is asked for.
struct counting_observable : basic_observable<int> {
    int removals = 0;
    void remove(observer<int>& o) override {
        ++removals;
        // Forwards to the base so that the observer really is taken off. Counting alone would
        // leave it receiving events.
        basic_observable<int>::remove(o);
    }
};

TEST(observer_connection, destroyed_connection_receives_no_further_events) {
    basic_observable<int> subject;
    counting_observer<int> watcher;
    {
        // Declared after the subject and the observer, in an inner block, because the connection
        // still needs both when its destructor removes the observer.
        observer_connection connection(watcher, subject);
        EXPECT_TRUE(connection.connected());
        subject.notify(1);
    }
    subject.notify(2);
    EXPECT_EQ(watcher.received, 1);
}

TEST(observer_connection, reset_removes_once_and_empties) {
    counting_observable subject;
    counting_observer<int> watcher;
    observer_connection connection;
    connection.connect(watcher, subject);
    connection.reset();
    // The second reset finds the connection empty and must not ask for another removal.
    connection.reset();
    EXPECT_FALSE(connection.connected());
    subject.notify(1);
    EXPECT_EQ(watcher.received, 0);
    EXPECT_EQ(subject.removals, 1);
}

TEST(observer_connection, moved_connection_removes_exactly_once) {
    counting_observable subject;
    counting_observer<int> watcher;
    {
        observer_connection first(watcher, subject);
        observer_connection second(std::move(first));
        // The moved-from connection is read on purpose: it has to be empty, or its destructor
        // would remove the observer a second time.
        EXPECT_FALSE(first.connected());
        observer_connection third;
        third = std::move(second);
        subject.notify(1);
        // Two moves have passed the registration on without removing it, and the one event arrived
        // through the third connection.
        EXPECT_EQ(subject.removals, 0);
    }
    EXPECT_EQ(subject.removals, 1);
    subject.notify(2);
    EXPECT_EQ(watcher.received, 1);
}

TEST(observer_connection, assigning_over_a_connection_drops_the_old_one) {
    counting_observable a;
    counting_observable b;
    counting_observer<int> watcher;
    observer_connection connection(watcher, a);
    connection = observer_connection(watcher, b);
    EXPECT_EQ(a.removals, 1);
    // Nobody listens to a any more, so only the event from b is counted.
    a.notify(1);
    b.notify(1);
    EXPECT_EQ(watcher.received, 1);
    connection.connect(watcher, a); // connecting again also drops the old one
    EXPECT_EQ(b.removals, 1);
}

TEST(observer_connection, one_vector_holds_connections_of_different_event_types) {
    basic_observable<int> numbers;
    basic_observable<std::string> texts;
    counting_observer<int> number_watcher;
    counting_observer<std::string> text_watcher;
    std::vector<observer_connection> connections;
    connections.emplace_back(number_watcher, numbers);
    connections.emplace_back(text_watcher, texts);
    for (int i = 0; i < 8; ++i) { // reallocation moves the connections
        connections.emplace_back(number_watcher, numbers);
    }
    numbers.notify(1);
    texts.notify("changed");
    // The same observer was registered nine times, once before the loop and eight times in it, and
    // each registration delivers the event.
    EXPECT_EQ(number_watcher.received, 9);
    EXPECT_EQ(text_watcher.received, 1);
    // Destroying the connections takes off one registration each, so neither observer hears the
    // second round of events.
    connections.clear();
    numbers.notify(2);
    texts.notify("again");
    EXPECT_EQ(number_watcher.received, 9);
    EXPECT_EQ(text_watcher.received, 1);
}

} // namespace
} // namespace vyre
