#pragma once
// Named per-element data of a mesh: for some points, corners or polygons a value of one
// to four floats. Body: u32 n, n u32 element numbers, then n values of their floats.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math_vector.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/mesh_pools.h"

namespace vyre::scenestore {

class iff_chunk_writer;

template <typename E>
class attribute_map_base {
public:
    using element_list = std::vector<E>;
    using numbering = std::unordered_map<E, std::uint32_t>;

    attribute_map_base() = default;
    attribute_map_base(const attribute_map_base&) = delete;
    attribute_map_base& operator=(const attribute_map_base&) = delete;
    virtual ~attribute_map_base() = default;

    virtual const std::type_info& value_type() const = 0;
    // Fills the map from its body; element numbers index `elements`.
    virtual void read(iff_chunk_reader& chunk, const element_list& elements) = 0;
    // Writes the body with the writer's element numbers, in ascending number order so
    // that the bytes do not depend on where elements live in memory.
    virtual void write(iff_chunk_writer& chunk, const numbering& numbers) const = 0;
    // True when both have the same value, or both have none.
    virtual bool same_value(E a, E b) const = 0;
};

namespace detail {

template <typename T>
struct float_count {
    static constexpr std::size_t value = T::size();
};
template <>
struct float_count<float> {
    static constexpr std::size_t value = 1;
};

template <typename T>
float& component(T& value, std::size_t i) {
    if constexpr (std::is_same_v<T, float>) {
        (void)i;
        return value;
    } else {
        return value[i];
    }
}
template <typename T>
float component(const T& value, std::size_t i) {
    if constexpr (std::is_same_v<T, float>) {
        (void)i;
        return value;
    } else {
        return value[i];
    }
}

// Reads n, the numbers and the values, all bounds checked before anything is allocated.
std::pair<std::vector<std::uint32_t>, std::vector<float>> read_attribute_body(
    iff_chunk_reader& chunk, std::size_t floats_per_value);
void write_attribute_body(iff_chunk_writer& chunk, const std::vector<std::uint32_t>& numbers,
                          const std::vector<float>& values);
[[noreturn]] void throw_unnumbered_element();

} // namespace detail

template <typename E, typename T>
class attribute_map : public attribute_map_base<E> {
public:
    using entry = std::pair<E, T>;
    using typename attribute_map_base<E>::element_list;
    using typename attribute_map_base<E>::numbering;
    static constexpr std::size_t floats = detail::float_count<T>::value;

    const std::vector<entry>& entries() const { return m_entries; }
    bool is_sorted() const { return m_sorted; }

    // Filling in memory: after appends out of element order, call sort() before find().
    void append(E element, const T& value) {
        if (!m_entries.empty() && std::less<E>()(element, m_entries.back().first)) {
            m_sorted = false;
        }
        m_entries.emplace_back(element, value);
    }
    void sort() {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const entry& a, const entry& b) { return std::less<E>()(a.first, b.first); });
        m_sorted = true;
    }

    typename std::vector<entry>::const_iterator find(E element) const {
        if (!m_sorted) {
            return std::find_if(m_entries.begin(), m_entries.end(),
                                [&](const entry& e) { return e.first == element; });
        }
        const auto found = std::lower_bound(
            m_entries.begin(), m_entries.end(), element,
            [](const entry& e, E wanted) { return std::less<E>()(e.first, wanted); });
        return found != m_entries.end() && found->first == element ? found : m_entries.end();
    }

    std::optional<T> value(E element) const {
        const auto found = find(element);
        if (found == m_entries.end()) return std::nullopt;
        return found->second;
    }

    const std::type_info& value_type() const override { return typeid(T); }

    void read(iff_chunk_reader& chunk, const element_list& elements) override {
        const auto [numbers, values] = detail::read_attribute_body(chunk, floats);
        std::vector<entry> read_entries;
        read_entries.reserve(numbers.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (numbers[i] >= elements.size()) {
                throw_invalid_index(numbers[i], elements.size());
            }
            T value{};
            for (std::size_t k = 0; k < floats; ++k) {
                detail::component(value, k) = values[i * floats + k];
            }
            read_entries.emplace_back(elements[numbers[i]], value);
        }
        m_entries = std::move(read_entries);
        sort();
    }

    void write(iff_chunk_writer& chunk, const numbering& numbers) const override {
        std::vector<std::pair<std::uint32_t, std::size_t>> order;
        order.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const auto found = numbers.find(m_entries[i].first);
            if (found == numbers.end()) detail::throw_unnumbered_element();
            order.emplace_back(found->second, i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint32_t> written_numbers;
        std::vector<float> values;
        written_numbers.reserve(order.size());
        values.reserve(order.size() * floats);
        for (const auto& [number, index] : order) {
            written_numbers.push_back(number);
            for (std::size_t k = 0; k < floats; ++k) {
                values.push_back(detail::component(m_entries[index].second, k));
            }
        }
        detail::write_attribute_body(chunk, written_numbers, values);
    }

    bool same_value(E a, E b) const override {
        const std::optional<T> va = value(a);
        const std::optional<T> vb = value(b);
        if (!va || !vb) return !va && !vb;
        for (std::size_t k = 0; k < floats; ++k) {
            const float x = detail::component(*va, k);
            const float y = detail::component(*vb, k);
            if (x < y || x > y) return false;
        }
        return true;
    }

private:
    std::vector<entry> m_entries;
    bool m_sorted = true;
};

// any_error "Unsupported attribute map type \"<id>\"" for ids other than FLT1 to FLT4.
std::shared_ptr<attribute_map_base<point*>> create_point_attribute_map(std::uint32_t type_id);
std::shared_ptr<attribute_map_base<corner*>> create_corner_attribute_map(std::uint32_t type_id);
std::shared_ptr<attribute_map_base<polygon*>> create_polygon_attribute_map(std::uint32_t type_id);

// "FLT1" to "FLT4"; any_error "No type id defined for <class>, in attribute_map_base".
std::uint32_t attribute_map_type_id(const attribute_map_base<point*>& map);
std::uint32_t attribute_map_type_id(const attribute_map_base<corner*>& map);
std::uint32_t attribute_map_type_id(const attribute_map_base<polygon*>& map);

} // namespace vyre::scenestore
