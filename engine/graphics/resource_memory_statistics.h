#pragma once
// Per-device bytes and counts of live resources by type, with their peaks. Any thread that
// creates resources may add; one lock serialises the updates and the report, which the
// statistics write to their device's logger when they are destroyed.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/light_mutex.h"

namespace vyre::logging {
class logger;
}

namespace vyre::graphics {

namespace resource_type {
inline constexpr int buffer = 1;
inline constexpr int texture_1d = 2;
inline constexpr int texture_2d = 3;
inline constexpr int texture_3d = 4;
} // namespace resource_type

// "buffer_resource", "texture_2d_resource", ...; "unknown_resource" for other numbers.
std::string resource_type_name(int type);

struct resource_memory_record {
    int type = 0;
    std::uint64_t current_bytes = 0;
    std::uint64_t peak_bytes = 0;
    std::uint64_t count = 0;
    std::uint64_t peak_count = 0;
};

class resource_memory_statistics {
public:
    explicit resource_memory_statistics(logging::logger& report_to);
    // Logs, per type in ascending order, "<name>:" and "<peak bytes> bytes".
    ~resource_memory_statistics();
    resource_memory_statistics(const resource_memory_statistics&) = delete;
    resource_memory_statistics& operator=(const resource_memory_statistics&) = delete;

    void add(int type, std::uint64_t bytes);
    // The peaks stay.
    void subtract(int type, std::uint64_t bytes);
    // A copy taken under the lock; zeros for a type never added.
    resource_memory_record record(int type) const;

private:
    logging::logger* m_logger;
    mutable concurrent::light_mutex m_lock;
    std::map<int, resource_memory_record> m_records;
};

} // namespace vyre::graphics
