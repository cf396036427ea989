#pragma once
// The machine's processor topology; the test application derives its thread count from it.
#include <cstdint>

namespace vyre {

struct cache_info {
    std::uint8_t level = 0;
    std::uint8_t associativity = 0;
    std::uint16_t line_size = 0;
    std::uint32_t size = 0;
    std::uint32_t type = 0; // 0 unified, 1 instruction, 2 data
};

class processor_info {
public:
    // Throws win32_error when the system cannot describe its processors.
    processor_info();

    unsigned core_count() const { return m_cores; }
    // The set bits over all package masks.
    unsigned logical_count() const { return m_logical; }
    unsigned package_count() const { return m_packages; }
    unsigned numa_node_count() const { return m_numa_nodes; }
    unsigned highest_cache_level() const { return m_highest_cache_level; }

    const cache_info& l1_instruction_cache() const { return m_l1_instruction; }
    const cache_info& l1_data_cache() const { return m_l1_data; }
    const cache_info& l2_cache() const { return m_l2; }
    const cache_info& l3_cache() const { return m_l3; }

private:
    unsigned m_cores = 0;
    unsigned m_logical = 0;
    unsigned m_packages = 0;
    unsigned m_numa_nodes = 0;
    unsigned m_highest_cache_level = 0;
    cache_info m_l1_instruction;
    cache_info m_l1_data;
    cache_info m_l2;
    cache_info m_l3;
};

} // namespace vyre
