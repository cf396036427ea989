/*
 * Keeps one running record per resource type, raised by add and lowered by subtract, and logs the
 * peaks at destruction. Each access to the records takes the same lock.
 */
#include "engine/graphics/resource_memory_statistics.h"

#include <algorithm>

#include "engine/core/logger.h"

namespace vyre::graphics {

std::string resource_type_name(int type) {
    switch (type) {
    case resource_type::buffer: return "buffer_resource";
    case resource_type::texture_1d: return "texture_1d_resource";
    case resource_type::texture_2d: return "texture_2d_resource";
    case resource_type::texture_3d: return "texture_3d_resource";
    default: return "unknown_resource";
    }
}

resource_memory_statistics::resource_memory_statistics(logging::logger& report_to)
    : m_logger(&report_to) {}

resource_memory_statistics::~resource_memory_statistics() {
    // A failing listener must not end the device's teardown.
    try {
        concurrent::light_lock lock(m_lock);
        for (const auto& [type, record] : m_records) {
            m_logger->log(resource_type_name(type) + ":");
            m_logger->log(std::to_string(record.peak_bytes) + " bytes");
        }
    } catch (...) {
    }
}

// The peaks are taken after the new amount is counted. Adding 100 and 50, subtracting 100, then
// adding 20 leaves 70 bytes in 2 resources, with peaks of 150 bytes and 2 resources.
void resource_memory_statistics::add(int type, std::uint64_t bytes) {
    concurrent::light_lock lock(m_lock);
    // The first use of a type creates a zeroed record, which still needs its type number.
    auto [entry, created] = m_records.try_emplace(type);
    resource_memory_record& record = entry->second;
    if (created) record.type = type;
    record.current_bytes += bytes;
    record.count += 1;
    record.peak_bytes = std::max(record.peak_bytes, record.current_bytes);
    record.peak_count = std::max(record.peak_count, record.count);
}

// Must be paired with an earlier add of the same type and size: the counters are unsigned and
// would wrap below zero.
void resource_memory_statistics::subtract(int type, std::uint64_t bytes) {
    concurrent::light_lock lock(m_lock);
    auto [entry, created] = m_records.try_emplace(type);
    resource_memory_record& record = entry->second;
    if (created) record.type = type;
    record.current_bytes -= bytes;
    record.count -= 1;
}

resource_memory_record resource_memory_statistics::record(int type) const {
    concurrent::light_lock lock(m_lock);
    const auto found = m_records.find(type);
    // Answers without inserting a record, so that a mere query adds no line to the final report.
    if (found == m_records.end()) {
        return resource_memory_record{type};
    }
    return found->second;
}

} // namespace vyre::graphics
