#pragma once
// The elements of a mesh and the pages that hold polygons and corners. Pages are only
// added while a mesh is filled and released all together, so elements keep their
// addresses and refer to each other by plain pointers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vyre::scenestore {

class material;
struct corner;
struct polygon;

namespace detail {
template <typename T, std::size_t PageSize>
class slot_pool;
} // namespace detail

// A point of a mesh: the corners that use it, in the order they were made.
class point {
public:
    const std::vector<corner*>& corners() const { return m_corners; }

private:
    friend class mesh;
    std::vector<corner*> m_corners;
};

struct corner {
    scenestore::point* point = nullptr;
    scenestore::polygon* polygon = nullptr;
};

struct polygon {
    std::shared_ptr<scenestore::material> material;
    // In winding order.
    std::vector<corner*> corners;
    detail::slot_pool<corner, 768>* corner_pool = nullptr;

    void append(corner* c) { corners.push_back(c); }
};

namespace detail {

// Slots taken one by one and released only all at once. A cursor remembers the first page
// that is not full, since no slot is ever given back alone.
template <typename T, std::size_t PageSize>
class slot_pool {
public:
    static constexpr std::size_t page_size = PageSize;

    T* take() {
        while (m_first_free < m_pages.size() && m_pages[m_first_free]->count == PageSize) {
            ++m_first_free;
        }
        if (m_first_free == m_pages.size()) {
            m_pages.push_back(std::make_unique<page>());
        }
        page& p = *m_pages[m_first_free];
        slot& s = p.slots[p.count++];
        s.used = true;
        return &s.value;
    }

    // Room in the page list for `elements` more, without making pages.
    void reserve(std::size_t elements) {
        if (elements != 0) {
            m_pages.reserve(m_pages.size() + elements / PageSize + 1);
        }
    }

    void clear() {
        m_pages.clear();
        m_first_free = 0;
    }

    std::size_t page_count() const { return m_pages.size(); }
    // The page that holds the element, or page_count() when none does.
    std::size_t page_of(const T* element) const {
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            const slot* first = m_pages[i]->slots.data();
            const std::less<const void*> before;
            if (!before(element, first) && before(element, first + PageSize)) {
                return i;
            }
        }
        return m_pages.size();
    }

private:
    struct slot {
        bool used = false;
        T value{};
    };
    struct page {
        std::uint64_t count = 0;
        std::array<slot, PageSize> slots{};
    };

    std::vector<std::unique_ptr<page>> m_pages;
    std::size_t m_first_free = 0;
};

using polygon_pool = slot_pool<polygon, 256>;
using polygon_corner_pool = slot_pool<corner, 768>;

} // namespace detail
} // namespace vyre::scenestore
