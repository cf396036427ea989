#pragma once
// The observer list every observable object uses: four inline slots, then a vector.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/light_mutex.h"
#include "engine/core/observable.h"

namespace vyre {

// Adding and removing lock the list; notifying does not, so observers must not be added or
// removed while another thread notifies. An observer must not add or remove observers from
// inside on_notify either: the walk is by index and re-reads the bounds, so that costs a
// missed or repeated notification rather than a crash, but the order is then undefined.
//
// Removing moves another observer into the freed slot, so the order of the remaining
// observers changes. Removing an observer that was never added does nothing.
template <typename E>
class basic_observable : public observable<E> {
public:
    basic_observable() = default;
    basic_observable(const basic_observable&) = delete;
    basic_observable& operator=(const basic_observable&) = delete;

    void add(observer<E>& o) override {
        concurrent::light_lock lock(m_mutex);
        if (m_inline_count < m_inline.size()) {
            m_inline[m_inline_count++] = &o;
            return;
        }
        if (m_more.size() == m_more.capacity()) {
            grow_observers();
        }
        m_more.push_back(&o);
    }

    void remove(observer<E>& o) override {
        concurrent::light_lock lock(m_mutex);
        if (remove_inline(o)) {
            return;
        }
        for (std::size_t i = 0; i < m_more.size(); ++i) {
            if (m_more[i] == &o) {
                m_more[i] = m_more.back();
                m_more.pop_back();
                return;
            }
        }
    }

    void notify(const E& event) override {
        for (std::size_t i = 0; i < m_inline_count; ++i) {
            m_inline[i]->on_notify(event);
        }
        for (std::size_t i = 0; i < m_more.size(); ++i) {
            m_more[i]->on_notify(event);
        }
    }

private:
    // The vector grows from n to 2n + 2 slots: 2, 6, 14, ...
    void grow_observers() { m_more.reserve(2 * m_more.capacity() + 2); }

    // An inline entry is refilled from the vector's last element, or, without one, from the
    // last used inline slot.
    bool remove_inline(observer<E>& o) {
        for (std::size_t i = 0; i < m_inline_count; ++i) {
            if (m_inline[i] != &o) {
                continue;
            }
            if (!m_more.empty()) {
                m_inline[i] = m_more.back();
                m_more.pop_back();
            } else {
                m_inline[i] = m_inline[m_inline_count - 1];
                m_inline[--m_inline_count] = nullptr;
            }
            return true;
        }
        return false;
    }

    concurrent::light_mutex m_mutex;
    std::size_t m_inline_count = 0;
    std::array<observer<E>*, 4> m_inline{};
    std::vector<observer<E>*> m_more;
};

} // namespace vyre
