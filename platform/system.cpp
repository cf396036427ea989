/*
 * Answers queries about the machine and user: processor and cache layout from sysfs, the documents
 * folder, and the computer name. The processor query reads sysfs anew on each call, describes CPUs
 * as bits of a 64-bit mask, and falls back to a flat layout when topology files are missing. Test
 * overrides for the sysfs root and the computer name share g_seam_mutex, which is held only while
 * they are copied or replaced. The two queries that take a buffer size report the size they need
 * when the buffer is too small, so a caller can ask again.
 */
#include "platform/system.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/text.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

using record = SYSTEM_LOGICAL_PROCESSOR_INFORMATION;

constexpr unsigned k_mask_bits = 64;

std::mutex g_seam_mutex;
std::string g_sysfs_root;
// Without a value, the host's own name is used.
std::optional<std::wstring> g_computer_name;

fs::path sysfs_root() {
    std::lock_guard lock(g_seam_mutex);
    return g_sysfs_root.empty() ? fs::path("/sys/devices/system") : fs::path(g_sysfs_root);
}

// No value when the file cannot be opened or holds nothing at all; a blank first line still counts
// as a line.
std::optional<std::string> read_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    return line;
}

std::optional<unsigned long> read_number(const fs::path& file) {
    const auto line = read_line(file);
    if (!line) return std::nullopt;
    // strtoul reports overflow only through errno and does not clear it on success, so an old
    // error would look like a new one.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(line->c_str(), &end, 10);
    if (end == line->c_str() || errno != 0) return std::nullopt;
    return value;
}

// "0-3,8,10-11": the CPUs of a sysfs list. Numbers of 64 and above are dropped.
ULONG_PTR parse_cpu_list(const std::string& text) {
    ULONG_PTR mask = 0;
    const char* p = text.c_str();
    // "0-3,8,10-11" builds 0xF, then 0x10F, then 0xD0F. Parsing stops at the first piece it cannot
    // read and keeps the bits gathered so far.
    while (*p != '\0') {
        char* end = nullptr;
        const unsigned long first = std::strtoul(p, &end, 10);
        if (end == p) break;
        unsigned long last = first;
        p = end;
        if (*p == '-') {
            last = std::strtoul(p + 1, &end, 10);
            // A range without an end, such as "4-", adds nothing, not even CPU 4.
            if (end == p + 1) break;
            p = end;
        }
        // The bound of 64 keeps the shift defined and ends the loop early for a huge upper number.
        for (unsigned long cpu = first; cpu <= last && cpu < k_mask_bits; ++cpu) {
            mask |= ULONG_PTR{1} << cpu;
        }
        if (*p != ',') break;
        ++p;
    }
    return mask;
}

// Entries of `folder` named `prefix` followed by a decimal number, with that number.
std::vector<std::pair<unsigned long, fs::path>> numbered_entries(const fs::path& folder,
                                                                 const std::string& prefix) {
    std::vector<std::pair<unsigned long, fs::path>> found;
    std::error_code ec;
    // A missing folder gives an empty list, and an error on the way ends the walk with the entries
    // found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Drops neighbours such as "cpufreq" and "cpuidle", which share the prefix "cpu".
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        // Nine digits fit in any unsigned long, so std::stoul below cannot throw.
        if (digits.size() > 9) continue;
        found.emplace_back(std::stoul(digits), it->path());
    }
    // Directory order is unspecified; sorting by number puts cpu2 before cpu10.
    std::sort(found.begin(), found.end());
    return found;
}

ULONG_PTR online_cpus(const fs::path& root) {
    if (const auto list = read_line(root / "cpu" / "online")) {
        return parse_cpu_list(*list);
    }
    ULONG_PTR mask = 0;
    for (const auto& [number, folder] : numbered_entries(root / "cpu", "cpu")) {
        // Used when the overall list is missing. A CPU without an "online" file counts as online;
        // only a readable 0 rules it out.
        const auto online = read_number(folder / "online");
        if (number < k_mask_bits && (!online || *online != 0)) {
            mask |= ULONG_PTR{1} << number;
        }
    }
    return mask;
}

std::vector<unsigned> cpus_of(ULONG_PTR mask) {
    std::vector<unsigned> cpus;
    for (unsigned cpu = 0; cpu < k_mask_bits; ++cpu) {
        if (mask & (ULONG_PTR{1} << cpu)) cpus.push_back(cpu);
    }
    return cpus;
}

fs::path cpu_folder(const fs::path& root, unsigned cpu) {
    return root / "cpu" / ("cpu" + std::to_string(cpu));
}

record make_record(LOGICAL_PROCESSOR_RELATIONSHIP relationship, ULONG_PTR mask) {
    record r{};
    // Starts from zero, so fields that a kind of record does not use read as 0.
    r.relationship = relationship;
    r.processor_mask = mask;
    return r;
}

record core_record(ULONG_PTR mask) {
    record r = make_record(RelationProcessorCore, mask);
    // Flag 1 marks a core shared by several logical processors: mask 0x11 has two bits and gets 1,
    // mask 0x10 gets 0.
    r.core_flags = std::popcount(mask) > 1 ? 1 : 0;
    return r;
}

// A single online CPU without a package id sends the whole machine to the flat layout, so the two
// layouts are never mixed.
bool has_topology(const fs::path& root, ULONG_PTR online) {
    if (online == 0) return false;
    for (const unsigned cpu : cpus_of(online)) {
        if (!read_line(cpu_folder(root, cpu) / "topology" / "physical_package_id")) return false;
    }
    return true;
}

// Without topology files: every online processor is a core of its own, in one package.
void add_flat_topology(std::vector<record>& records) {
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which becomes 1 processor; more than 64 would not fit the
    // mask.
    const auto count = static_cast<unsigned>(std::clamp<long>(online, 1, k_mask_bits));
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; a count of 4 gives 0xF.
    const ULONG_PTR all = count == k_mask_bits ? ~ULONG_PTR{0} : (ULONG_PTR{1} << count) - 1;
    for (unsigned cpu = 0; cpu < count; ++cpu) {
        records.push_back(core_record(ULONG_PTR{1} << cpu));
    }
    records.push_back(make_record(RelationProcessorPackage, all));
    records.push_back(make_record(RelationNumaNode, all));
}

void add_topology(const fs::path& root, ULONG_PTR online, std::vector<record>& records) {
    // CPUs are grouped by the text of their files. If CPUs 0 and 4 both read "0,4", they share one
    // key and form one core with mask 0x11. Records come out in text order of the keys, not by CPU
    // number.
    std::map<std::string, ULONG_PTR> cores;
    std::map<std::string, ULONG_PTR> packages;
    for (const unsigned cpu : cpus_of(online)) {
        const fs::path topology = cpu_folder(root, cpu) / "topology";
        auto core = read_line(topology / "core_cpus_list");
        if (!core) core = read_line(topology / "thread_siblings_list");
        const ULONG_PTR bit = ULONG_PTR{1} << cpu;
        // With neither list readable, the key is the CPU's own name, which makes it a core by
        // itself.
        cores[core.value_or("cpu" + std::to_string(cpu))] |= bit;
        packages[read_line(topology / "physical_package_id").value_or("")] |= bit;
    }
    for (const auto& [key, mask] : cores) records.push_back(core_record(mask));
    for (const auto& [key, mask] : packages) {
        records.push_back(make_record(RelationProcessorPackage, mask));
    }
    const auto nodes = numbered_entries(root / "node", "node");
    for (const auto& [number, folder] : nodes) {
        // Offline CPUs are removed from the node's mask. A node left without CPUs is still
        // recorded, with mask 0.
        const ULONG_PTR mask = parse_cpu_list(read_line(folder / "cpulist").value_or("")) & online;
        record r = make_record(RelationNumaNode, mask);
        r.node_number = static_cast<DWORD>(number);
        records.push_back(r);
    }
    // Without node folders, one node numbered 0 covers all online CPUs.
    if (nodes.empty()) {
        records.push_back(make_record(RelationNumaNode, online));
    }
}

// "32K", "32768K", "8M", "512": a cache size in bytes.
DWORD parse_size(const std::string& text) {
    char* end = nullptr;
    // "32K" gives 32 << 10 = 32768. Text without leading digits gives 0, and an unknown suffix
    // leaves the number as bytes.
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    switch (*end) {
    case 'K': value <<= 10; break;
    case 'M': value <<= 20; break;
    case 'G': value <<= 30; break;
    default: break;
    }
    // Sizes beyond a DWORD are capped: "4G" is 4294967296 and becomes 0xFFFFFFFF, where a plain
    // cast would give 0.
    return static_cast<DWORD>(std::min<unsigned long long>(value, 0xFFFFFFFF));
}

std::optional<PROCESSOR_CACHE_TYPE> cache_type(const std::string& text) {
    if (text == "Unified") return CacheUnified;
    if (text == "Instruction") return CacheInstruction;
    if (text == "Data") return CacheData;
    return std::nullopt;
}

void add_caches(const fs::path& root, ULONG_PTR online, std::vector<record>& records) {
    // countr_zero of an empty mask is 64, which is no valid CPU here, so CPU 0 stands in.
    const unsigned first = online == 0 ? 0 : static_cast<unsigned>(std::countr_zero(online));
    for (const auto& [number, folder] : numbered_entries(cpu_folder(root, first) / "cache", "index")) {
        const auto level = read_number(folder / "level");
        const auto type = cache_type(read_line(folder / "type").value_or(""));
        // Level and type are required, while a missing size, associativity or line size is stored
        // as 0.
        if (!level || !type) continue;
        record r = make_record(RelationCache, parse_cpu_list(read_line(folder / "shared_cpu_list").value_or("")));
        r.cache.level = static_cast<std::uint8_t>(std::min<unsigned long>(*level, 0xFF));
        r.cache.type = *type;
        r.cache.size = parse_size(read_line(folder / "size").value_or("0"));
        // Values too large for the narrow field are capped instead of wrapping: 300 becomes 255,
        // not 44.
        r.cache.associativity = static_cast<std::uint8_t>(
            std::min<unsigned long>(read_number(folder / "ways_of_associativity").value_or(0), 0xFF));
        r.cache.line_size = static_cast<std::uint16_t>(
            std::min<unsigned long>(read_number(folder / "coherency_line_size").value_or(0), 0xFFFF));
        records.push_back(r);
    }
}

std::vector<record> processor_records() {
    const fs::path root = sysfs_root();
    const ULONG_PTR online = online_cpus(root);
    std::vector<record> records;
    if (has_topology(root, online)) {
        add_topology(root, online, records);
    } else {
        add_flat_topology(records);
    }
    add_caches(root, online, records);
    return records;
}

// Sets the last error and returns the same code as an HRESULT, so the two agree;
// ERROR_PATH_NOT_FOUND (3) returns 0x80070003.
HRESULT fail(DWORD code) {
    SetLastError(code);
    return HRESULT_FROM_WIN32(code);
}

// `folder` + '/' + `name`, with no doubled separator.
std::string joined(std::string folder, const std::string& name) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // With the trailing slashes gone, a folder of "/" still gives "/Documents".
    return folder + '/' + name;
}

std::optional<std::string> home_folder() {
    // HOME takes precedence over the user database, and an empty value counts as unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 also when the user has no entry; only the null result tells the
    // difference.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    // pw_dir points into the local buffer, so the text must be copied before returning.
    return std::string(found->pw_dir);
}

std::optional<std::string> documents_folder() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg);
    }
    auto home = home_folder();
    if (!home) return std::nullopt;
    return joined(*home, "Documents");
}

std::optional<std::string> host_name() {
    // gethostname is given one byte less than the array holds, so the last zero stays and ends
    // even a truncated name.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return std::nullopt;
    }
    return std::string(name);
}

} // namespace

BOOL GetLogicalProcessorInformation(SYSTEM_LOGICAL_PROCESSOR_INFORMATION* buffer,
                                    DWORD* length) {
    if (faults::take("GetLogicalProcessorInformation")) {
        return FALSE;
    }
    if (length == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Read anew on each call, so the size may differ from an earlier answer if CPUs went on or off
    // line in between.
    const std::vector<record> records = processor_records();
    const auto needed = static_cast<DWORD>(records.size() * sizeof(record));
    if (buffer == nullptr || *length < needed) {
        *length = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::copy(records.begin(), records.end(), buffer);
    *length = needed;
    return TRUE;
}

void set_sysfs_root(std::string root) {
    std::lock_guard lock(g_seam_mutex);
    g_sysfs_root = std::move(root);
}

HRESULT SHGetFolderPathAndSubDirW(const void*, int folder, const HANDLE&, DWORD,
                                  const wchar_t* sub_folder, wchar_t* path) {
    if (faults::take("SHGetFolderPathAndSubDirW")) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    // The low byte selects the folder; flags such as CSIDL_FLAG_CREATE lie above it and are masked
    // off.
    if (path == nullptr || (folder & 0xFF) != CSIDL_PERSONAL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_INVALIDARG;
    }
    auto documents = documents_folder();
    if (!documents) {
        return fail(ERROR_PATH_NOT_FOUND);
    }
    std::string result = *documents;
    if (sub_folder != nullptr && *sub_folder != L'\0') {
        std::string sub = narrow_text(sub_folder);
        // Turns Windows separators into path separators, so "a\b" names two nested folders.
        std::replace(sub.begin(), sub.end(), '\\', '/');
        result = joined(result, sub);
    }
    const std::wstring wide = wide_text(result);
    // The terminator needs a place too, so at most MAX_PATH - 1 characters pass. Checking before
    // the creation step keeps an overlong path from leaving folders behind.
    if (wide.size() >= MAX_PATH) {
        return fail(ERROR_FILENAME_EXCED_RANGE);
    }
    if ((folder & CSIDL_FLAG_CREATE) != 0) {
        std::error_code ec;
        // Creates missing parents as well, and a folder that already exists is no error. Without
        // the flag the path is returned whether or not it exists.
        fs::create_directories(fs::path(result), ec);
        if (ec) {
            return fail(error_from_errno(ec.value()));
        }
    }
    std::copy(wide.begin(), wide.end(), path);
    path[wide.size()] = L'\0';
    return S_OK;
}

BOOL GetComputerNameW(wchar_t* buffer, DWORD* size) {
    if (faults::take("GetComputerNameW")) {
        return FALSE;
    }
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<std::wstring> name;
    {
        std::lock_guard lock(g_seam_mutex);
        name = g_computer_name;
    }
    if (!name) {
        const auto host = host_name();
        if (!host) {
            // errno must still be the one gethostname set, so no other call belongs between the
            // two.
            set_last_error_from_errno(errno);
            return FALSE;
        }
        name = wide_text(*host);
    }
    // The required size counts the terminator, while the size reported on success does not: "HOST"
    // needs 5 and reports 4.
    const auto needed = static_cast<DWORD>(name->size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::copy(name->begin(), name->end(), buffer);
    buffer[name->size()] = L'\0';
    *size = needed - 1;
    return TRUE;
}

void set_computer_name_for_tests(std::optional<std::wstring> name) {
    std::lock_guard lock(g_seam_mutex);
    g_computer_name = std::move(name);
}

} // namespace win32
