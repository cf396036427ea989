#include "platform/system.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

namespace win32 {
namespace {

using vyre::testing::scoped_env;
using vyre::testing::scratch_dir;

TEST(processor_information, asks_for_the_size_first) {
    scratch_dir root;
    root.write("cpu/online", "0-1\n");
    for (const char* cpu : {"cpu0", "cpu1"}) {
        root.write(std::string("cpu/") + cpu + "/topology/physical_package_id", "0\n");
        root.write(std::string("cpu/") + cpu + "/topology/core_cpus_list", "0-1\n");
    }
    set_sysfs_root(root.path().string());

    DWORD length = 0;
    EXPECT_FALSE(GetLogicalProcessorInformation(nullptr, &length));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // one core (two threads), one package, one node
    ASSERT_EQ(length, 3 * sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION));

    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> records(3);
    DWORD short_length = length - 1;
    EXPECT_FALSE(GetLogicalProcessorInformation(records.data(), &short_length));
    EXPECT_EQ(short_length, length);
    ASSERT_TRUE(GetLogicalProcessorInformation(records.data(), &length));
    EXPECT_EQ(records[0].relationship, RelationProcessorCore);
    EXPECT_EQ(records[0].processor_mask, 0x3u);
    EXPECT_EQ(records[0].core_flags, 1);
    EXPECT_EQ(records[1].relationship, RelationProcessorPackage);
    EXPECT_EQ(records[2].relationship, RelationNumaNode);
    set_sysfs_root("");
}

class documents : public ::testing::Test {
protected:
    std::filesystem::path result(int folder, const wchar_t* sub) {
        wchar_t path[MAX_PATH + 1] = {};
        last = SHGetFolderPathAndSubDirW(nullptr, folder, INVALID_HANDLE_VALUE, 0, sub, path);
        return narrow_text(path);
    }

    scratch_dir scratch;
    scoped_env home{"HOME", scratch.path().string()};
    scoped_env xdg{"XDG_DOCUMENTS_DIR", std::nullopt};
    HRESULT last = S_OK;
};

TEST_F(documents, home_documents_with_backslash_sub_folders) {
    const auto expected = scratch / "Documents/Qorvex/debug_log";
    EXPECT_EQ(result(CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, L"Qorvex\\debug_log"), expected);
    EXPECT_EQ(last, S_OK);
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(result(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, L"Qorvex\\debug_log"), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST_F(documents, xdg_folder_wins_over_home) {
    scoped_env own{"XDG_DOCUMENTS_DIR", (scratch / "Docs").string()};
    EXPECT_EQ(result(CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, L"x"), scratch / "Docs/x");
}

TEST_F(documents, unset_home_uses_the_password_database) {
    scoped_env no_home{"HOME", std::nullopt};
    const auto path = result(CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, L"");
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (found == nullptr) {
        EXPECT_EQ(last, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
        return;
    }
    EXPECT_EQ(last, S_OK);
    EXPECT_EQ(path, std::filesystem::path(found->pw_dir) / "Documents");
}

TEST_F(documents, failures_set_the_last_error) {
    EXPECT_TRUE(result(CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, std::wstring(300, L'a').c_str()).empty());
    EXPECT_EQ(last, HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);

    scratch.write("Documents", "a file in the way");
    result(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, L"sub");
    EXPECT_TRUE(FAILED(last));
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);

    faults::fail_next("SHGetFolderPathAndSubDirW", ERROR_ACCESS_DENIED);
    result(CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, L"sub");
    EXPECT_EQ(last, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(computer_name, too_small_a_buffer_overflows_with_the_size_needed) {
    set_computer_name_for_tests(std::wstring(64, L'h'));
    wchar_t name[65] = {};
    DWORD size = 64;
    EXPECT_FALSE(GetComputerNameW(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, 65u);
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(std::wstring(name), std::wstring(64, L'h'));
    set_computer_name_for_tests(std::nullopt);

    size = 65;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_GT(size, 0u);
    faults::fail_next("GetComputerNameW", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(GetComputerNameW(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

} // namespace
} // namespace win32
