/*
 * Checks text_file_writer on real files in a scratch folder. The writer opens its file at the
 * first write, not in its constructor, so missing folders, open errors and write errors all show
 * up in write(). The flag passed to the constructor chooses between appending and replacing.
 */
#include "engine/core/text_file_writer.h"

#include <gtest/gtest.h>

#include "engine/core/html_formatter.h"
#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"
#include "platform/errors.h"
#include "platform/faults.h"
#include "tests/support/scratch_dir.h"

namespace vyre::logging {
namespace {

using vyre::testing::read_file;
using vyre::testing::scratch_dir;

std::wstring wide(const std::filesystem::path& path) { return from_utf8(path.string()); }

// Returns the message of a native_file_error thrown by the write, or "no error" if it succeeds;
// other exceptions pass through.
std::string error_text(text_file_writer& writer, const std::string& text) {
    try {
        writer.write(text);
    } catch (const native_file_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(text_file_writer, creates_no_file_until_the_first_write) {
    scratch_dir scratch;
    const auto file = scratch / "logs/log.html";
    {
        // The formatter is made and destroyed without logging anything, so neither step may touch
        // the disk.
        html_formatter formatter(std::make_unique<text_file_writer>(wide(file), false));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "logs"));
}

TEST(text_file_writer, creates_missing_folders) {
    scratch_dir scratch;
    const auto file = scratch / "a/b/c\xC3\xA9/log.txt";
    text_file_writer writer(wide(file), false);
    writer.write("one ");
    writer.write("two");
    // The writer is still alive here, so the text must reach the file without waiting for its
    // destructor. The second write also must not replace the first.
    EXPECT_EQ(read_file(file), "one two");
}

TEST(text_file_writer, appends_or_replaces) {
    scratch_dir scratch;
    scratch.write("log.txt", "old\n");
    // Each temporary writer ends with its statement, so the next one opens the file afresh.
    text_file_writer(wide(scratch / "log.txt"), true).write("appended\n");
    EXPECT_EQ(read_file(scratch / "log.txt"), "old\nappended\n");
    text_file_writer(wide(scratch / "log.txt"), false).write("new\n");
    EXPECT_EQ(read_file(scratch / "log.txt"), "new\n");
}

TEST(text_file_writer, failures_name_the_file_and_the_cause) {
    scratch_dir scratch;
    const auto folder = scratch.path().string();
    text_file_writer on_folder(wide(scratch.path()), false);
    EXPECT_EQ(error_text(on_folder, "x"),
              "opening text file failed: " + folder + ": " + errno_text(EISDIR));

    scratch.write("file", "x");
    text_file_writer under_file(wide(scratch / "file/log.txt"), false);
    // rfind with position 0 tests for a prefix, which leaves the cause at the end of the message
    // open.
    EXPECT_EQ(error_text(under_file, "x").rfind("opening text file failed: " + folder + "/file/log.txt: ", 0), 0u);

    text_file_writer full(wide(scratch / "full.txt"), false);
    full.write("first");
    // Armed after "first" was written, so the open has succeeded and only the next write fails.
    win32::faults::fail_next("WriteFile", win32::ERROR_DISK_FULL);
    EXPECT_EQ(error_text(full, "x"), "Writing to text file failed: " + folder + "/full.txt: " +
                                         errno_text(ENOSPC));
    // A failed write must leave the writer usable and none of its own text in the file.
    full.write(" second");
    EXPECT_EQ(read_file(scratch / "full.txt"), "first second");
}

} // namespace
} // namespace vyre::logging
