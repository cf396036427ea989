/*
 * Summarises the processor topology in one pass over the system's list of relationship records.
 * read_records fetches the list, and the constructor lets each record raise a count or fill in a
 * cache description; kinds without a case are skipped.
 */
#include "engine/core/processor_info.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "platform/system.h"

namespace vyre {
namespace {

using record = win32::SYSTEM_LOGICAL_PROCESSOR_INFORMATION;

// The two-call protocol: ask for the size, then fill a buffer of that size.
std::vector<record> read_records() {
    win32::DWORD length = 0;
    // Without a buffer the call is expected to fail and leave the needed byte count in length, so
    // success is the error case here.
    if (win32::GetLogicalProcessorInformation(nullptr, &length)) {
        throw win32_error("GetLogicalProcessorInformation", "processor_info");
    }
    if (win32::GetLastError() != win32::ERROR_INSUFFICIENT_BUFFER) {
        throw win32_error("Failed to retrieve processor information");
    }
    std::vector<record> records(length / sizeof(record));
    length = static_cast<win32::DWORD>(records.size() * sizeof(record));
    if (!win32::GetLogicalProcessorInformation(records.data(), &length)) {
        throw win32_error("GetLogicalProcessorInformation", "processor_info");
    }
    // The second call may report fewer bytes than it was offered; trimming keeps unfilled records
    // from being counted.
    records.resize(length / sizeof(record));
    return records;
}

cache_info to_cache_info(const win32::CACHE_DESCRIPTOR& cache) {
    return {cache.level, cache.associativity, cache.line_size, cache.size,
            static_cast<std::uint32_t>(cache.type)};
}

} // namespace

processor_info::processor_info() {
    for (const record& r : read_records()) {
        switch (r.relationship) {
        case win32::RelationProcessorCore:
            ++m_cores;
            break;
        case win32::RelationNumaNode:
            ++m_numa_nodes;
            break;
        case win32::RelationProcessorPackage:
            ++m_packages;
            // Each set bit is one logical processor of the package, so a mask of 0xFF adds 8.
            m_logical += static_cast<unsigned>(std::popcount(r.processor_mask));
            break;
        case win32::RelationCache: {
            const auto& cache = r.cache;
            // Taken from every cache record, so a level 4 cache raises this although no
            // description of it is kept.
            m_highest_cache_level = std::max<unsigned>(m_highest_cache_level, cache.level);
            // The system lists each physical cache separately, so the last record of a kind stands
            // for all of them.
            if (cache.level == 1 && cache.type == win32::CacheInstruction) {
                m_l1_instruction = to_cache_info(cache);
            } else if (cache.level == 1 && cache.type == win32::CacheData) {
                m_l1_data = to_cache_info(cache);
            } else if (cache.level == 2 && cache.type == win32::CacheUnified) {
                m_l2 = to_cache_info(cache);
            } else if (cache.level == 3 && cache.type == win32::CacheUnified) {
                m_l3 = to_cache_info(cache);
            }
            break;
        }
        }
    }
}

} // namespace vyre
