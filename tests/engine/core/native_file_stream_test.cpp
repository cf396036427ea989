/*
 * Runs the native file streams against real files in a scratch folder: opening, exact reads,
 * skipping, seeking, and creating folders for output. Failures are checked by exception type, and
 * several also by text, where the absolute path comes first. Tests that write and read back flush
 * the output stream before opening the input stream, because both are open on the same file.
 */
#include "engine/core/native_file_input_stream.h"
#include "engine/core/native_file_output_stream.h"

#include <gtest/gtest.h>

#include "engine/core/data_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "tests/engine/core/stream_test_support.h"

namespace vyre {
namespace {

class native_file_stream : public ::testing::Test {
protected:
    std::string absolute(const std::wstring& path) { return absolute_path(path); }

    testing::scratch_folder folder;
};

TEST_F(native_file_stream, a_short_exact_read_names_the_absolute_path_first) {
    const auto path = folder.write("three.bin", "abc");
    native_file_input_stream file(path);
    data_input_stream data(file);
    char buffer[4];
    try {
        // The file holds three bytes. The message gives the four that were requested, not the one
        // that is missing, and the path comes from the file stream beneath the data stream.
        data.read_exact(buffer, 4);
        FAIL() << "no error";
    } catch (const eof_reached& error) {
        EXPECT_EQ(std::string(error.what()),
                  absolute(path) + ": Unexpected end-of-file: failed to read 4 bytes");
    }
}

TEST_F(native_file_stream, opening_a_missing_file_gives_the_errno_text) {
    const auto path = folder.wide("missing.bin");
    try {
        native_file_input_stream file(path);
        FAIL() << "no error";
    } catch (const native_file_error& error) {
        // The number is errno: 2 is ENOENT, followed by the system's text for it.
        EXPECT_EQ(std::string(error.what()),
                  absolute(path) + ": attempt_open() 2: No such file or directory");
    }
}

TEST_F(native_file_stream, opening_a_folder_raises) {
    try {
        // A folder has to be refused when the stream is opened, with errno 21, EISDIR, and not
        // only at the first read.
        native_file_input_stream file(from_utf8(folder.path().string()));
        FAIL() << "no error";
    } catch (const native_file_error& error) {
        EXPECT_NE(std::string(error.what()).find("attempt_open() 21: Is a directory"),
                  std::string::npos) << error.what();
    }
}

TEST_F(native_file_stream, a_relative_path_with_dot_elements_gets_a_normal_absolute_form) {
    const auto path = folder.write("sub/x.txt", "x");
    native_file_input_stream file(from_utf8((folder.path() / "sub/../sub/./x.txt").string()));
    // The stream keeps two forms of the path: the normalised absolute one, where
    // sub/../sub/./x.txt becomes sub/x.txt, and the one it was given, dots included.
    EXPECT_EQ(to_utf8(file.absolute_path()), absolute(path));
    EXPECT_EQ(file.path(), from_utf8((folder.path() / "sub/../sub/./x.txt").string()));
}

TEST_F(native_file_stream, skip_returns_only_what_remains_and_nothing_after_a_seek_past_the_end) {
    native_file_input_stream file(folder.write("ten.bin", "0123456789"));
    EXPECT_EQ(file.skip(4), 4u);
    // Of the ten bytes six are left after the first skip, so a request for 100 returns 6 and stops
    // at position 10.
    EXPECT_EQ(file.skip(100), 6u);
    EXPECT_EQ(file.tell(), 10u);
    file.seek(25);
    // Seeking past the end is allowed. The remaining count must not be computed as 10 - 25 in
    // unsigned arithmetic, which would wrap to a huge number, so skip and read both return 0.
    EXPECT_EQ(file.skip(1), 0u);
    char byte;
    EXPECT_EQ(file.read(&byte, 1), 0u);
}

TEST_F(native_file_stream, seek_tell_and_read_whole_stream_from_any_position) {
    native_file_input_stream file(folder.write("abc.bin", "abcdef"));
    file.seek(4);
    char byte;
    ASSERT_EQ(file.read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'e');
    EXPECT_EQ(file.tell(), 5u);
    EXPECT_EQ(file.size(), 6u);
    // The position is 5 at this point, yet all six bytes are expected, so the helper has to start
    // from the beginning of the stream.
    const auto bytes = read_whole_stream(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
}

TEST_F(native_file_stream, output_creates_missing_folders_and_counts_unflushed_bytes) {
    const auto path = folder.wide("a/b/c/out.bin");
    native_file_output_stream out(path);
    out.write("hello", 5);
    // Nothing has been flushed yet, so the size has to include bytes that may still sit in a
    // buffer.
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(out.tell(), 5u);
    // Writing in the middle replaces bytes and doesn't cut off the rest: "hello" becomes "hEllo".
    out.seek(1);
    out.write("E", 1);
    out.flush();
    native_file_input_stream in(path);
    const auto bytes = read_whole_stream(in);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hEllo");
}

TEST_F(native_file_stream, output_offsets_and_sizes_past_4_gib_are_exact) {
    const std::uint64_t offset = std::uint64_t{3} << 30;
    // A sparse file: only one block is actually written.
    native_file_output_stream out(folder.wide("sparse.bin"));
    out.seek(offset);
    out.write("z", 1);
    EXPECT_EQ(out.tell(), offset + 1);
    EXPECT_EQ(out.size(), offset + 1);

    out.flush();
    native_file_input_stream in(folder.wide("sparse.bin"));
    EXPECT_EQ(in.size(), offset + 1);
    in.seek(offset);
    char byte = 0;
    ASSERT_EQ(in.read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'z');
}

TEST_F(native_file_stream, output_into_a_path_below_a_file_raises) {
    folder.write("plain", "x");
    // A regular file stands where a folder is needed, so the missing folders can't be created, and
    // the constructor has to report that as a native_file_error.
    EXPECT_THROW(native_file_output_stream(folder.wide("plain/out.bin")), native_file_error);
}

TEST_F(native_file_stream, non_ascii_paths_open) {
    // The two escaped bytes are the UTF-8 form of an accented e, so the name has to survive the
    // conversion between UTF-8 and wide strings.
    const auto path = folder.write("caf\xC3\xA9.txt", "ok");
    native_file_input_stream file(path);
    EXPECT_EQ(file.size(), 2u);
}

} // namespace
} // namespace vyre
