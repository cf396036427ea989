/*
 * Maps lower-case module names to a handle, an optional system library and a reference count.
 * LoadLibraryW adds an entry on the first request and only counts after that; FreeLibrary searches
 * by handle and removes the entry when the count reaches zero. Both hold the table's lock
 * throughout, including while a library is opened or closed.
 */
#include "platform/modules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwctype>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// The software Direct3D layers are linked in; their modules only stand for them.
constexpr std::array<const wchar_t*, 4> built_in_names{L"d3d11.dll", L"d3d12.dll", L"dxgi.dll",
                                                       L"d3dcompiler_47.dll"};

struct loaded_module {
    HMODULE handle = nullptr;
    // Null for a built-in module.
    void* library = nullptr;
    int references = 0;
};

struct module_table {
    std::mutex lock;
    std::map<std::wstring, loaded_module> modules;
    // Advances with each newly added entry and is not wound back on unload: the first module gets
    // 0x10000000, the second 0x10010000. A handle kept after the last FreeLibrary therefore does
    // not match a module loaded later.
    std::uintptr_t next_handle = 0x10000000;
};

module_table& table() {
    static module_table modules;
    return modules;
}

std::wstring lower_case(LPCWSTR text) {
    std::wstring lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); });
    return lowered;
}

// Compares the whole name exactly, so it must be lowered first: "D3D11.DLL" matches after
// lower_case, while a name with a directory in front does not.
bool is_built_in(const std::wstring& name) {
    return std::find(built_in_names.begin(), built_in_names.end(), name) != built_in_names.end();
}

// Returns whether the module could be loaded; `library` stays null for a built-in one.
bool open_module(const std::wstring& name, void*& library) {
    if (is_built_in(name)) {
        return true;
    }
    if (name == L"vulkan-1.dll") {
        // RTLD_NOW resolves the library's functions here, so unresolved ones make the load fail at
        // once instead of at a later call. RTLD_LOCAL keeps its symbols from serving libraries
        // opened afterwards.
        library = ::dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
        return library != nullptr;
    }
    return false;
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR file_name) {
    if (faults::take("LoadLibraryW")) {
        return nullptr;
    }
    if (file_name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::wstring name = lower_case(file_name);
    module_table& modules = table();
    const std::lock_guard<std::mutex> held(modules.lock);
    auto found = modules.modules.find(name);
    if (found == modules.modules.end()) {
        void* library = nullptr;
        if (!open_module(name, library)) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // A handle is a token, never memory: modules are told apart by it only.
        const auto handle = reinterpret_cast<HMODULE>(modules.next_handle);
        modules.next_handle += 0x10000;
        // The count starts at 0 because the increment below serves new and known modules alike. A
        // failed open has returned by now, so the table holds no entry for it.
        found = modules.modules.emplace(name, loaded_module{handle, library, 0}).first;
    }
    ++found->second.references;
    return found->second.handle;
}

BOOL FreeLibrary(HMODULE module) {
    module_table& modules = table();
    const std::lock_guard<std::mutex> held(modules.lock);
    const auto found = std::find_if(modules.modules.begin(), modules.modules.end(),
                                    [module](const auto& entry) { return entry.second.handle == module; });
    if (module == nullptr || found == modules.modules.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Two loads need two frees. Once the entry is erased, loading the same name again makes a new
    // handle.
    if (--found->second.references == 0) {
        if (found->second.library != nullptr) {
            ::dlclose(found->second.library);
        }
        modules.modules.erase(found);
    }
    return TRUE;
}

} // namespace win32
