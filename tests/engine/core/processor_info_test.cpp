/*
 * Runs processor_info against made-up sysfs trees and then against the real machine. A tree gives
 * the shape, build() writes it as files into a scratch folder, and fake_sysfs::use() points the
 * platform layer at that folder. Each test constructs processor_info only after that, so the
 * object sees the made-up files. Injected faults cover the error messages.
 */
#include "engine/core/processor_info.h"

#include <algorithm>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/win32_error.h"
#include "platform/faults.h"
#include "platform/system.h"
#include "tests/support/scratch_dir.h"

namespace vyre {
namespace {

using testing::scratch_dir;

// A sysfs tree: packages x cores x threads, numbered as Linux does (the sibling threads of
// a core last), with optional topology files, NUMA node folders and caches of cpu0.
struct tree {
    int packages = 1;
    int cores = 1;   // per package
    int threads = 1; // per core
    int nodes = 0;   // node folders; 0 writes no node/ folder
    bool topology = true;
    bool caches = false;
};

// A logical count of -1 means the same fallback as it does for cores.
struct expected_counts {
    int cores; // -1: one per online processor (the fallback)
    int logical;
    unsigned packages;
    unsigned nodes;
    unsigned highest_cache_level;
};

struct topology_case {
    const char* name;
    tree layout;
    expected_counts expected;
};

// Joins the numbers with commas and no spaces, so {1, 5} gives "1,5".
std::string cpu_list(const std::vector<int>& cpus) {
    std::string text;
    for (const int cpu : cpus) text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return text;
}

// Writes the files of one cache of cpu0. The line size is fixed at 64 bytes, which expect_cache()
// relies on.
void write_cache(const scratch_dir& root, int index, int level, const char* type,
                 const char* size, int ways) {
    const std::string folder = "cpu/cpu0/cache/index" + std::to_string(index) + "/";
    root.write(folder + "level", std::to_string(level) + "\n");
    root.write(folder + "type", std::string(type) + "\n");
    root.write(folder + "size", std::string(size) + "\n");
    root.write(folder + "ways_of_associativity", std::to_string(ways) + "\n");
    root.write(folder + "coherency_line_size", "64\n");
    root.write(folder + "shared_cpu_list", "0\n");
}

// With 2 packages, 2 cores and 2 threads there are 8 processors and per_thread is 4. Processor 5
// is then core 5 % 4 = 1 in package 1 / 2 = 0, and its sibling list is "1,5".
void build(const scratch_dir& root, const tree& t) {
    const int per_thread = t.packages * t.cores;
    const int total = per_thread * t.threads;
    root.write("cpu/online", "0-" + std::to_string(total - 1) + "\n");
    for (int cpu = 0; cpu < total; ++cpu) {
        const std::string folder = "cpu/cpu" + std::to_string(cpu) + "/";
        root.write(folder + "online", "1\n");
        // Without topology files a processor has nothing but its online flag, which is what the
        // fallback case needs.
        if (!t.topology) continue;
        const int core = cpu % per_thread;
        std::vector<int> siblings;
        for (int thread = 0; thread < t.threads; ++thread) siblings.push_back(core + thread * per_thread);
        root.write(folder + "topology/physical_package_id", std::to_string(core / t.cores) + "\n");
        root.write(folder + "topology/core_cpus_list", cpu_list(siblings) + "\n");
    }
    for (int node = 0; node < t.nodes; ++node) {
        // Each node lists processor 0 alone; the tests check how many nodes there are, not which
        // processors they hold.
        root.write("node/node" + std::to_string(node) + "/cpulist", "0\n");
    }
    if (t.nodes > 0) root.write("node/online", "0-" + std::to_string(t.nodes - 1) + "\n");
    if (t.caches) {
        write_cache(root, 0, 1, "Data", "32K", 8);
        write_cache(root, 1, 1, "Instruction", "32K", 8);
        write_cache(root, 2, 2, "Unified", "512K", 8);
        write_cache(root, 3, 3, "Unified", "32768K", 16);
    }
}

class fake_sysfs : public ::testing::Test {
protected:
    // The sysfs root and the pending faults live outside the fixture, so what one test sets would
    // otherwise reach the next.
    ~fake_sysfs() override {
        win32::set_sysfs_root("");
        win32::faults::clear();
    }
    // Writes the whole tree before switching the root to it. Call this before constructing
    // processor_info.
    void use(const tree& t) {
        build(root, t);
        win32::set_sysfs_root(root.path().string());
    }
    scratch_dir root;
};

// fake_sysfs is a plain fixture, so the parameter interface is added here to let the table tests
// share its set-up and clean-up.
class topology : public fake_sysfs, public ::testing::WithParamInterface<topology_case> {};

// The values follow the field order of tree, then of expected_counts. In the seventy-processor
// case 35 cores have 2 threads each, numbered 0 to 34 and 35 to 69. Keeping processors 0 to 63
// drops only the second threads of cores 29 to 34, so 35 cores remain with 64 logical processors.
const topology_case k_cases[] = {
    {"two_packages_with_caches", {2, 2, 2, 2, true, true}, {4, 8, 2, 2, 3}},
    {"no_topology_files", {1, 4, 1, 0, false, false}, {-1, -1, 1, 1, 0}},
    {"seventy_cpus_keep_the_first_64", {1, 35, 2, 1, true, false}, {35, 64, 1, 1, 0}},
    {"missing_node_folder", {1, 2, 1, 0, true, false}, {2, 2, 1, 1, 0}},
};

TEST_P(topology, counts) {
    use(GetParam().layout);
    const processor_info info;
    const auto& want = GetParam().expected;
    // The fallback counts the processors of the machine running the test, so the expected value is
    // read at run time and held to the same limit of 64.
    const int online = static_cast<int>(std::clamp<long>(::sysconf(_SC_NPROCESSORS_ONLN), 1, 64));
    EXPECT_EQ(info.core_count(), static_cast<unsigned>(want.cores < 0 ? online : want.cores));
    EXPECT_EQ(info.logical_count(), static_cast<unsigned>(want.logical < 0 ? online : want.logical));
    EXPECT_EQ(info.package_count(), want.packages);
    EXPECT_EQ(info.numa_node_count(), want.nodes);
    EXPECT_EQ(info.highest_cache_level(), want.highest_cache_level);
}

INSTANTIATE_TEST_SUITE_P(table, topology, ::testing::ValuesIn(k_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares every checked field of one cache; size is in bytes, while write_cache() takes text such
// as "32K".
void expect_cache(const cache_info& cache, int level, int ways, std::uint32_t size, int type) {
    EXPECT_EQ(cache.level, level);
    EXPECT_EQ(cache.associativity, ways);
    EXPECT_EQ(cache.line_size, 64);
    EXPECT_EQ(cache.size, size);
    EXPECT_EQ(cache.type, static_cast<std::uint32_t>(type));
}

// The type numbers are 2 for data, 1 for instruction and 0 for unified. Both level 1 caches have
// the same size and ways, so the type is what tells them apart.
TEST_F(fake_sysfs, caches_by_level_and_type) {
    use({2, 2, 2, 2, true, true});
    const processor_info info;
    expect_cache(info.l1_data_cache(), 1, 8, 32768, 2);
    expect_cache(info.l1_instruction_cache(), 1, 8, 32768, 1);
    expect_cache(info.l2_cache(), 2, 8, 512 * 1024, 0);
    expect_cache(info.l3_cache(), 3, 16, 32768u * 1024, 0);
}

// Returns the message of the win32_error thrown by the constructor. An exception of another type
// passes through and fails the test.
std::string failure_text() {
    try {
        processor_info info;
    } catch (const win32_error& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(fake_sysfs, failures_name_the_call) {
    use({});
    // This fault hits the first call, the size query, with an error other than the expected
    // "buffer too small", which has its own message. ERROR_ACCESS_DENIED is code 5, hence
    // system_message(5).
    win32::faults::fail_next("GetLogicalProcessorInformation", win32::ERROR_ACCESS_DENIED);
    EXPECT_EQ(failure_text(),
              "Failed to retrieve processor information failed: " + system_message(5));

    // The size query fails as it should, then the real call fails.
    win32::faults::fail_next("GetLogicalProcessorInformation", win32::ERROR_INSUFFICIENT_BUFFER);
    // Faults for one call are used up in the order they were queued, so this one waits for the
    // second call.
    win32::faults::fail_next("GetLogicalProcessorInformation", win32::ERROR_ACCESS_DENIED);
    EXPECT_EQ(failure_text(), "GetLogicalProcessorInformation: processor_info " + system_message(5));
}

// The host is unknown, so only lower bounds can be checked, plus that there are at least as many
// logical processors as cores.
TEST(processor_info, this_machine_has_processors) {
    const processor_info info;
    EXPECT_GE(info.core_count(), 1u);
    EXPECT_GE(info.logical_count(), info.core_count());
    EXPECT_GE(info.package_count(), 1u);
    EXPECT_GE(info.numa_node_count(), 1u);
}

} // namespace
} // namespace vyre
