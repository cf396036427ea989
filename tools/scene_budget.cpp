/*
 * Refuses a scene that is too large before it is generated, by comparing its estimate with the
 * file limit and with the memory this process can still get. That memory is the smaller of what
 * Linux reports as available and what the address space limit leaves. A figure that cannot be had
 * counts as unlimited.
 */
#include "tools/scene_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/format.h"
#include "tools/tool_command_line.h"

namespace vyre::tools {

namespace {

std::uint64_t system_available_bytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    // Reads a name, a number and a unit at a time; the number is in KiB, so 2048 becomes 2097152
    // bytes.
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemAvailable:") return kib * 1024;
    }
    return std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t address_space_left() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    // The first number in statm is the process's total virtual size, in pages.
    statm >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // Unsigned subtraction would wrap to a huge value if usage were above the limit, hence the 0.
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

std::uint64_t available_memory_bytes() { return std::min(system_available_bytes(), address_space_left()); }

void check_scene_budget(const scenestore::greeble_scene_config& config, std::uint64_t available) {
    const scenestore::greeble_scene_estimate estimate = scenestore::estimate_greeble_scene(config);
    // The file size follows from the arguments alone, so it is a usage error; lack of memory
    // depends on the machine and is not.
    if (estimate.file_bytes > max_scene_file_bytes) {
        throw usage_error(format_message(
            "the scene file would take about %1% bytes; the scene reader reads files below 2 GiB "
            "(%2% bytes)",
            estimate.file_bytes, max_scene_file_bytes + 1));
    }
    if (estimate.memory_bytes > available) {
        throw exceptions::any_error(format_message(
            "generating the scene would take about %1% bytes of memory; %2% bytes are available",
            estimate.memory_bytes, available));
    }
}

} // namespace vyre::tools
