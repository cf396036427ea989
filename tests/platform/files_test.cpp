/*
 * Checks file opening, writing, seeking and attributes through the Win32 calls, against real files
 * in a scratch folder. Paths are widened for the calls, while results are read back through the
 * narrow path, so both spellings must reach the same file. Failures are checked twice: by
 * GetLastError and by the errno that belongs to it.
 */
#include "platform/files.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/text.h"
#include "tests/support/scratch_dir.h"

namespace win32 {
namespace {

using vyre::testing::read_file;
using vyre::testing::scratch_dir;

std::wstring wide(const std::filesystem::path& path) { return wide_text(path.string()); }

// A failed open gives a handle that tests as false, which is what the callers check.
HANDLE open_for_writing(const std::wstring& path, DWORD disposition) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, INVALID_HANDLE_VALUE);
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test is marked as
// failed but runs on.
void write_text(const HANDLE& file, const std::string& text) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    EXPECT_EQ(written, text.size());
}

TEST(files, create_always_truncates_and_open_always_appends_at_the_end) {
    scratch_dir scratch;
    const auto path = wide(scratch / "caf\xC3\xA9.txt");
    {
        HANDLE file = open_for_writing(path, CREATE_ALWAYS);
        ASSERT_TRUE(file);
        write_text(file, "first\n");
    }
    {
        HANDLE file = open_for_writing(path, OPEN_ALWAYS);
        ASSERT_TRUE(file);
        LONG high = 0;
        // The result is the low half of the new position and high receives the upper half. The 6
        // is the length of "first\n", so OPEN_ALWAYS kept the content.
        EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_END), 6u);
        EXPECT_EQ(high, 0);
        write_text(file, "second\n");
        EXPECT_TRUE(CloseHandle(file));
    }
    EXPECT_EQ(read_file(scratch / "caf\xC3\xA9.txt"), "first\nsecond\n");
    {
        // The file holds 13 bytes at this point; only the 4 new ones may remain.
        HANDLE file = open_for_writing(path, CREATE_ALWAYS);
        write_text(file, "new\n");
    }
    EXPECT_EQ(read_file(scratch / "caf\xC3\xA9.txt"), "new\n");
}

TEST(files, failures_set_the_last_error_and_keep_errno) {
    scratch_dir scratch;
    // Here the folder is missing, not just the file, yet the error is the same as for a missing
    // file further down.
    EXPECT_FALSE(open_for_writing(wide(scratch / "missing" / "f.txt"), CREATE_ALWAYS));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(errno, ENOENT);

    // Opening a folder for writing fails with EISDIR, which is reported as ERROR_ACCESS_DENIED.
    EXPECT_FALSE(open_for_writing(wide(scratch.path()), CREATE_ALWAYS));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(errno, EISDIR);

    EXPECT_FALSE(CreateFileW(wide(scratch / "none").c_str(), GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, 0, INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE file = open_for_writing(wide(scratch / "f.txt"), CREATE_ALWAYS);
    ASSERT_TRUE(file);
    faults::fail_next("WriteFile", ERROR_DISK_FULL);
    // Starts at a value no one-byte write can produce, to show that a failed write resets the
    // count to 0.
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(errno, ENOSPC);

    // A handle that was never opened is refused with an error of its own.
    HANDLE none;
    EXPECT_FALSE(WriteFile(none, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(files, attributes_tell_folders_from_files) {
    scratch_dir scratch;
    scratch.write("f.txt", "x");
    // The values are compared whole, not masked, so a folder must carry the directory attribute
    // and nothing else.
    EXPECT_EQ(GetFileAttributesW(wide(scratch.path()).c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(wide(scratch / "f.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(wide(scratch / "nope").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
} // namespace win32
