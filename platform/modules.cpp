#include "platform/modules.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <dlfcn.h>
#include <string>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

class shared_library : public module_object {
public:
    explicit shared_library(void* library) : m_library(library) {}
    ~shared_library() override { ::dlclose(m_library); }
    shared_library(const shared_library&) = delete;
    shared_library& operator=(const shared_library&) = delete;

private:
    void* m_library;
};

// The software Direct3D layers are linked in; their modules only stand for them.
class built_in_module : public module_object {};

constexpr std::array<const wchar_t*, 4> built_in_names{L"d3d11.dll", L"d3d12.dll", L"dxgi.dll",
                                                       L"d3dcompiler_47.dll"};

std::wstring lower_case(LPCWSTR text) {
    std::wstring lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); });
    return lowered;
}

HMODULE not_found() {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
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
    if (std::find(built_in_names.begin(), built_in_names.end(), name) != built_in_names.end()) {
        return std::make_shared<built_in_module>();
    }
    if (name == L"vulkan-1.dll") {
        void* library = ::dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
        return library == nullptr ? not_found() : std::make_shared<shared_library>(library);
    }
    return not_found();
}

BOOL FreeLibrary(HMODULE& module) {
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    module.reset();
    return TRUE;
}

} // namespace win32
