// Modules a program asks for to learn whether a graphics runtime is present.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/modules.h"

namespace win32 {
namespace {

TEST(modules, the_direct3d_modules_are_built_in_and_compare_without_case) {
    for (const wchar_t* name : {L"d3d12.dll", L"D3D12.DLL", L"d3d11.dll", L"dxgi.dll", L"d3dcompiler_47.dll"}) {
        HMODULE module = LoadLibraryW(name);
        ASSERT_TRUE(module) << static_cast<const void*>(name);
        EXPECT_EQ(FreeLibrary(module), TRUE);
        EXPECT_FALSE(module);
    }
}

TEST(modules, vulkan_is_the_system_loader) {
    HMODULE module = LoadLibraryW(L"vulkan-1.dll");
    ASSERT_TRUE(module);
    EXPECT_EQ(FreeLibrary(module), TRUE);
}

TEST(modules, other_names_and_misuse_fail) {
    SetLastError(0);
    EXPECT_FALSE(LoadLibraryW(L"opengl32.dll"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(LoadLibraryW(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HMODULE none;
    EXPECT_EQ(FreeLibrary(none), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(modules, a_test_can_hide_the_next_module) {
    faults::fail_next("LoadLibraryW", ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(LoadLibraryW(L"d3d12.dll"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE module = LoadLibraryW(L"d3d12.dll");
    EXPECT_TRUE(module);
}

} // namespace
} // namespace win32
