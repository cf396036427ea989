// Modules a program asks for to learn whether a graphics runtime is present.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/modules.h"

namespace win32 {
namespace {

TEST(modules, the_direct3d_modules_are_built_in_and_compare_without_case) {
    for (const wchar_t* name : {L"d3d12.dll", L"D3D12.DLL", L"d3d11.dll", L"dxgi.dll", L"d3dcompiler_47.dll"}) {
        const HMODULE module = LoadLibraryW(name);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(FreeLibrary(module), TRUE);
    }
}

TEST(modules, vulkan_is_the_system_loader) {
    const HMODULE module = LoadLibraryW(L"vulkan-1.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FreeLibrary(module), TRUE);
}

TEST(modules, loading_again_counts_references_on_one_handle) {
    const HMODULE first = LoadLibraryW(L"d3d12.dll");
    const HMODULE second = LoadLibraryW(L"D3D12.dll");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, LoadLibraryW(L"dxgi.dll"));
    EXPECT_EQ(FreeLibrary(LoadLibraryW(L"dxgi.dll")), TRUE);
    EXPECT_EQ(FreeLibrary(LoadLibraryW(L"dxgi.dll")), TRUE);
    EXPECT_EQ(FreeLibrary(first), TRUE);
    EXPECT_EQ(FreeLibrary(second), TRUE);
    EXPECT_EQ(FreeLibrary(second), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(modules, other_names_and_misuse_fail) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(L"opengl32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(modules, a_test_can_hide_the_next_module) {
    faults::fail_next("LoadLibraryW", ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(L"d3d12.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    const HMODULE module = LoadLibraryW(L"d3d12.dll");
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
}

} // namespace
} // namespace win32
