#pragma once
// System information: the processor topology, the user's documents folder and the
// computer name.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/handles.h"

namespace win32 {

// ---- Processor topology

enum LOGICAL_PROCESSOR_RELATIONSHIP : DWORD {
    RelationProcessorCore = 0,
    RelationNumaNode = 1,
    RelationCache = 2,
    RelationProcessorPackage = 3,
};

enum PROCESSOR_CACHE_TYPE : DWORD {
    CacheUnified = 0,
    CacheInstruction = 1,
    CacheData = 2,
    CacheTrace = 3,
};

struct CACHE_DESCRIPTOR {
    std::uint8_t level;
    std::uint8_t associativity;
    std::uint16_t line_size;
    DWORD size;
    PROCESSOR_CACHE_TYPE type;
};

// One record: a processor core, a NUMA node, a cache or a package, with the mask of the
// logical processors it covers. Only the field of its relationship is meaningful.
struct SYSTEM_LOGICAL_PROCESSOR_INFORMATION {
    ULONG_PTR processor_mask;
    LOGICAL_PROCESSOR_RELATIONSHIP relationship;
    std::uint8_t core_flags;  // core: 1 when it runs more than one logical processor
    DWORD node_number;        // NUMA node
    CACHE_DESCRIPTOR cache;   // cache
};

// Records built from sysfs. `length` is in bytes: when the buffer is null or too small the
// call fails with ERROR_INSUFFICIENT_BUFFER and sets `length` to the size needed.
//
// Logical processors are the online CPUs numbered below 64, because a mask holds 64 (like
// one Windows processor group). Cores are the distinct core_cpus_list (or
// thread_siblings_list), packages the distinct physical_package_id, nodes the node/nodeN
// folders (at least one), caches those of the first CPU. Without topology files every online
// processor counts as one core of one package and node, so no count is ever 0.
BOOL GetLogicalProcessorInformation(SYSTEM_LOGICAL_PROCESSOR_INFORMATION* buffer,
                                    DWORD* length);

// Test seam: the folder read in place of /sys/devices/system (empty restores it).
void set_sysfs_root(std::string root);

// ---- Shell folders

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
    return code == 0 ? S_OK : static_cast<HRESULT>((code & 0xFFFF) | 0x80070000);
}
constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

inline constexpr DWORD MAX_PATH = 260;

inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_FLAG_DONT_VERIFY = 0x4000;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

// Only CSIDL_PERSONAL, the documents folder: $XDG_DOCUMENTS_DIR, else $HOME/Documents (the
// password database's home when HOME is unset). A '\\' in `sub_folder` separates folders.
// With CSIDL_FLAG_CREATE the folder and its parents are created. `path` receives MAX_PATH
// characters at most, terminator included; a longer result fails. Every failure also sets
// the last error.
HRESULT SHGetFolderPathAndSubDirW(const void* window, int folder, const HANDLE& token,
                                  DWORD flags, const wchar_t* sub_folder, wchar_t* path);

// ---- Computer name

// The host name, whatever its length. `size` holds the buffer's length in characters; when
// the name and its terminator do not fit, the call fails with ERROR_BUFFER_OVERFLOW and sets
// `size` to the length needed. On success `size` is the name's length.
BOOL GetComputerNameW(wchar_t* buffer, DWORD* size);

// Test seam: a name reported in place of the host name (nullopt restores the host name).
void set_computer_name_for_tests(std::optional<std::wstring> name);

} // namespace win32
