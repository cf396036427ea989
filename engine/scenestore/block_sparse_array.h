#pragma once
// A long array of floats of which only some runs are stored; everything else reads as zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyre {

template <typename T>
class block_sparse_array {
public:
    // Element i of a block (first <= i < end) is values[i + shift].
    struct block {
        std::uint64_t first;
        std::uint64_t end;
        std::int64_t shift;
    };

    block_sparse_array() = default;
    // Blocks sorted by first index, not overlapping, each inside size and values.
    block_sparse_array(std::uint64_t size, std::vector<T> values, std::vector<block> blocks)
        : m_size(size), m_values(std::move(values)), m_blocks(std::move(blocks)) {}

    std::uint64_t size() const { return m_size; }
    const std::vector<T>& values() const { return m_values; }
    const std::vector<block>& blocks() const { return m_blocks; }

    T operator[](std::uint64_t i) const {
        T value;
        read(i, &value, 1);
        return value;
    }

    // `count` consecutive elements from i with one lookup; gaps between blocks read as 0.
    void read(std::uint64_t i, T* out, std::size_t count) const {
        auto next = std::upper_bound(m_blocks.begin(), m_blocks.end(), i,
                                     [](std::uint64_t index, const block& b) { return index < b.first; });
        auto current = next == m_blocks.begin() ? m_blocks.end() : std::prev(next);
        for (std::size_t k = 0; k < count; ++k, ++i) {
            if (next != m_blocks.end() && i >= next->first) {
                current = next++;
            }
            if (current != m_blocks.end() && i < current->end) {
                out[k] = m_values[static_cast<std::size_t>(static_cast<std::int64_t>(i) + current->shift)];
            } else {
                out[k] = T{};
            }
        }
    }

private:
    std::uint64_t m_size = 0;
    std::vector<T> m_values;
    std::vector<block> m_blocks;
};

} // namespace vyre
