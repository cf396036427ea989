/*
 * Keeps a full std::array of Capacity items alive for the whole life of the list and lets m_size
 * decide how many leading entries count as its contents. Whatever grows or replaces the contents
 * asks require_room before it writes, and indexing passes through checked, while iteration and
 * comparison stop at m_size.
 */
#pragma once
// A list with a fixed capacity held inline: no allocation, a current length. Filling it
// past its capacity throws graphics_error instead of writing past the storage.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

template <typename T, std::size_t Capacity>
class inline_list {
public:
    inline_list() = default;
    inline_list(std::initializer_list<T> items) { assign(items); }
    inline_list& operator=(std::initializer_list<T> items) {
        assign(items);
        return *this;
    }

    static constexpr std::size_t capacity() { return Capacity; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void push_back(const T& item) {
        // The check comes before the write, so a push onto a full list throws and leaves the
        // length and entries as they were.
        require_room(m_size + 1);
        m_items[m_size++] = item;
    }

    // Entries beyond the old length are value-initialised.
    void resize(std::size_t size) {
        require_room(size);
        // Shrinking leaves old values in the storage, so growth must overwrite them: going from 3
        // to 1 and back to 3 resets entries 1 and 2.
        for (std::size_t i = m_size; i < size; ++i) {
            m_items[i] = T{};
        }
        m_size = size;
    }

    // Entries are not destroyed here; whatever they own stays held until overwritten or until the
    // list goes.
    void clear() { m_size = 0; }

    T& operator[](std::size_t index) { return m_items[checked(index)]; }
    const T& operator[](std::size_t index) const { return m_items[checked(index)]; }

    T* begin() { return m_items.data(); }
    T* end() { return m_items.data() + m_size; }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_size; }
    const T* data() const { return m_items.data(); }

    friend bool operator==(const inline_list& a, const inline_list& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void assign(std::initializer_list<T> items) {
        require_room(items.size());
        std::copy(items.begin(), items.end(), m_items.begin());
        m_size = items.size();
    }

    static void require_room(std::size_t size) {
        if (size > Capacity) {
            throw VYRE_GRAPHICS_ERROR("size <= capacity",
                                      "inline list holds at most " + std::to_string(Capacity) +
                                          " entries");
        }
    }

    std::size_t checked(std::size_t index) const {
        // The bound is the current length, not Capacity: index 2 throws in a list of two even when
        // it could hold eight.
        if (index >= m_size) {
            throw VYRE_GRAPHICS_ERROR("index < size", "inline list index " +
                                                          std::to_string(index) +
                                                          " is past its length");
        }
        return index;
    }

    std::array<T, Capacity> m_items{};
    std::size_t m_size = 0;
};

} // namespace vyre::graphics
