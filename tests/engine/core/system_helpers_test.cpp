/*
 * Checks documents_folder and computer_name, two helpers that wrap system calls and return text.
 * Environment variables and a computer name set for the test make the results predictable, and
 * injected faults check that an error message names the failed call.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/computer_name.h"
#include "engine/core/documents_folder.h"
#include "engine/core/utf8.h"
#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/system.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

namespace vyre {
namespace {

using testing::scoped_env;
using testing::scratch_dir;

TEST(documents_folder, creates_the_sub_folder_once) {
    scratch_dir scratch;
    // With HOME in the scratch folder and no XDG_DOCUMENTS_DIR, the result depends on nothing of
    // the real user.
    scoped_env home("HOME", scratch.path().string());
    scoped_env xdg("XDG_DOCUMENTS_DIR", std::nullopt);
    const auto expected = scratch / "Documents/Qorvex/debug_log";
    // The backslash separates folders, so two levels are created below Documents.
    const std::wstring first = documents_folder(L"Qorvex\\debug_log");
    EXPECT_EQ(first, from_utf8(expected.string()));
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    // The folder exists by now; a second call must accept that and return the same path.
    EXPECT_EQ(documents_folder(L"Qorvex\\debug_log"), first);
}

TEST(documents_folder, failure_names_the_call) {
    win32::faults::fail_next("SHGetFolderPathAndSubDirW", win32::ERROR_ACCESS_DENIED);
    try {
        documents_folder(L"x");
        FAIL() << "no error";
    } catch (const win32_error& e) {
        EXPECT_EQ(std::string(e.what()), "SHGetFolderPathAndSubDir failed: " + system_message(5));
    }
}

TEST(computer_name, long_host_names_fit) {
    // 40 characters: more than a 32-character buffer holds.
    const std::string name = "build-runner-0123456789abcdef-0123456789";
    win32::set_computer_name_for_tests(from_utf8(name));
    EXPECT_EQ(computer_name(), name);
    // 64 characters is the longest host name Linux allows.
    win32::set_computer_name_for_tests(from_utf8(std::string(64, 'n')));
    EXPECT_EQ(computer_name(), std::string(64, 'n'));
    // The name comes back as UTF-8: the single character U+00F6 becomes the two bytes C3 B6.
    win32::set_computer_name_for_tests(L"h\u00f6st");
    EXPECT_EQ(computer_name(), "h\xC3\xB6st");
    // Drops the test name again. The real one is unknown, so it is only checked not to be empty.
    win32::set_computer_name_for_tests(std::nullopt);
    EXPECT_FALSE(computer_name().empty());
}

TEST(computer_name, failure_names_the_call) {
    win32::faults::fail_next("GetComputerNameW", win32::ERROR_ACCESS_DENIED);
    try {
        computer_name();
        FAIL() << "no error";
    } catch (const win32_error& e) {
        EXPECT_EQ(std::string(e.what()), "GetComputerName failed: " + system_message(5));
    }
}

} // namespace
} // namespace vyre
