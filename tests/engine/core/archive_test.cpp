/*
 * Writes archive bytes to a scratch folder, mounts them under a root and reads the entries back
 * through file_input_stream. Constructing an archive object mounts it and destroying it unmounts
 * it. A path is looked up among the mounted archives and, while loose_files_allowed is set, on
 * disk. Both are process-wide state, so tests hold on to their archive for as long as they need
 * its entries. The last part runs a table of damaged archives and compares the resulting errors.
 */
#include "engine/core/archive.h"

#include <gtest/gtest.h>

#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "engine/core/logger.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "tests/engine/core/archive_test_support.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/core/stream_test_support.h"
#include "tests/support/case_name.h"

namespace vyre {
namespace {

using testing::build_archive;
using testing::hex_bytes;
using testing::raw_entry;

class archive_reader : public ::testing::Test {
protected:
    // Being in the destructor, this also runs when an ASSERT leaves the test early, so a cleared
    // switch cannot spill over into the next test.
    ~archive_reader() override { loose_files_allowed = true; }

    // The caller must keep the returned pointer, because dropping it unmounts the archive again.
    std::shared_ptr<archive> mount(const std::string& bytes, const std::wstring& root = L"/data",
                                   const std::string& name = "test.dat") {
        return std::make_shared<archive>(folder.write(name, bytes), root);
    }

    static std::string read_all(const std::wstring& path) {
        file_input_stream stream(path);
        const auto bytes = read_whole_stream(stream);
        return std::string(bytes.begin(), bytes.end());
    }

    testing::scratch_folder folder;
};

// These are fixed bytes instead of output from build_archive, so an error made alike in the
// builder and the reader would still show.
const std::string golden_42 = hex_bytes({0xF1, 0xE0, 0xD1, 0xA0, 0x67, 0xC5, 0xC5, 0xC5, 0xD5, 0x95, 0xD3,
                                         0x27, 0x82, 0x42, 0x82, 0xE5, 0xC5, 0xC5, 0xC5, 0x43, 0x53});
const std::string golden_43 = hex_bytes({0xF1, 0xE0, 0xD1, 0xA0, 0x77, 0xC5, 0xC5, 0xC5, 0xD5, 0x95, 0xD3,
                                         0x27, 0x82, 0x42, 0x82, 0xE5, 0xC5, 0xC5, 0xC5, 0x65, 0xC5, 0xC5,
                                         0xC5, 0x78, 0x9C, 0x73, 0x0E, 0x06, 0x00, 0x00, 0xDB, 0x00, 0x97});

TEST_F(archive_reader, golden_archives_of_both_versions_serve_their_entry_case_blind) {
    for (const auto& bytes : {golden_42, golden_43}) {
        const auto mounted = mount(bytes);
        // The directory stores the name in some case of its own; the lookup ignores case. For both
        // versions size() is the size of the content, 2 for "hi", not of its stored form.
        file_input_stream stream(L"/DATA/A.TXT");
        EXPECT_EQ(stream.size(), 2u);
        EXPECT_TRUE(stream.file().from_archive());
        EXPECT_EQ(read_all(L"/DATA/A.TXT"), "hi");
        // The path is normalised before the lookup, so "sub" need not exist in the archive.
        EXPECT_EQ(read_all(L"/data/sub/../a.txt"), "hi");
    }
    // The archive of each pass is destroyed at the end of the loop body, which must leave nothing
    // mounted.
    EXPECT_TRUE(mounted_archives().empty());
}

TEST_F(archive_reader, opening_is_logged_and_the_indentation_restored_even_on_failure) {
    auto listener = std::make_shared<logging::testing::capturing_listener>();
    auto& logger = logging::global_logger();
    logger.attach(listener);
    const unsigned before = logger.indentation();
    const auto good = folder.write("good.dat", golden_42);
    const auto bad = folder.write("bad.dat", "nope");
    {
        const archive mounted(good, L"/data");
        EXPECT_EQ(logger.indentation(), before);
    }
    // The constructor logs before it checks the content, so the failing archive produces an entry
    // too. The exception must still put the indentation back.
    EXPECT_THROW(archive(bad, L"/data"), exceptions::any_error);
    EXPECT_EQ(logger.indentation(), before);
    // Detaching comes before the ASSERT below, which could otherwise leave the test with the
    // listener still attached to the global logger.
    logger.detach(listener);
    ASSERT_EQ(listener->entries.size(), 2u);
    EXPECT_EQ(listener->entries[0].message, "Opening archive " + absolute_path(good));
    EXPECT_EQ(listener->entries[0].category, nullptr);
    EXPECT_EQ(listener->entries[1].message, "Opening archive " + absolute_path(bad));
}

// Writing 0x43 gives 0x43 ^ 0x5C = 0x1F, and swapping the two halves makes 0xF1. Swapping first
// would give 0x34 ^ 0x5C = 0x68, the value in wrong_order. Reading has to undo the steps in
// reverse.
TEST(archive_scramble, swaps_after_the_xor_when_writing) {
    const std::uint8_t input[] = {0x00, 0x5C, 0xFF, 0x43};
    const std::uint8_t stored[] = {0xC5, 0x00, 0x3A, 0xF1};
    const std::uint8_t wrong_order[] = {0x5C, 0x99, 0xA3, 0x68};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scramble(input[i]), stored[i]);
        EXPECT_NE(scramble(input[i]), wrong_order[i]);
        EXPECT_EQ(unscramble(stored[i]), input[i]);
    }
}

TEST_F(archive_reader, a_repeated_name_keeps_the_first_entry_and_later_offsets_still_advance) {
    for (std::uint32_t version : {42u, 43u}) {
        // The second entry loses on its name but still occupies space. In version 42 "third"
        // starts 5 + 7 = 12 bytes into the data; if the skipped entry were not counted, the reader
        // would look at 5 and return part of "second!".
        const auto mounted = mount(build_archive(version, {{"Dup.txt", "first"},
                                                           {"dup.TXT", "second!"},
                                                           {"after.txt", "third"}}));
        EXPECT_EQ(read_all(L"/data/dup.txt"), "first");
        EXPECT_EQ(read_all(L"/data/after.txt"), "third");
    }
}

// The closing slash stops a prefix comparison for "/data/" from matching "/database". A lone "."
// component is dropped, while the dot in "x." belongs to the name and stays. The root is already a
// slash and gets no second one.
TEST(archive_mount_prefix, normalises_and_ends_in_one_slash) {
    EXPECT_EQ(archive_mount_prefix(L"/data/."), "/data/");
    EXPECT_EQ(archive_mount_prefix(L"/data"), "/data/");
    EXPECT_EQ(archive_mount_prefix(L"/Data/"), "/data/");
    EXPECT_EQ(archive_mount_prefix(L"/run/bin/x64/../.."), "/run/");
    EXPECT_EQ(archive_mount_prefix(L"/data/x."), "/data/x./");
    EXPECT_EQ(archive_mount_prefix(L"/"), "/");
}

TEST_F(archive_reader, an_entry_stream_seeks_up_to_its_size_and_no_further) {
    for (std::uint32_t version : {42u, 43u}) {
        // The padding entry moves e.bin away from the start of the data, so mixing up positions in
        // the file and in the entry would show.
        const auto mounted = mount(build_archive(version, {{"pad", "xxxx"}, {"e.bin", "abcdef"}}));
        file_input_stream stream(L"/data/e.bin");
        char buffer[8] = {};
        EXPECT_EQ(stream.skip(2), 2u);
        EXPECT_EQ(stream.tell(), 2u);
        // Of the 6 bytes 4 are left after the skip, so the read is cut short at the end of the
        // entry and does not run into whatever follows.
        ASSERT_EQ(stream.read(buffer, 8), 4u);
        EXPECT_EQ(std::string(buffer, 4), "cdef");
        // Position 6 equals the size and is allowed; reading there gives 0 bytes. Skipping at the
        // end moves by 0 without an error, while seek(7) below throws.
        stream.seek(6);
        EXPECT_EQ(stream.read(buffer, 1), 0u);
        EXPECT_EQ(stream.skip(5), 0u);
        stream.seek(1);
        EXPECT_EQ(stream.tell(), 1u);
        try {
            stream.seek(7);
            FAIL() << "no error";
        } catch (const exceptions::any_error& error) {
            EXPECT_STREQ(error.what(), "/data/e.bin: Attempted to seek past end of file");
        }
    }
}

TEST_F(archive_reader, empty_entries_of_both_versions_read_as_empty) {
    for (std::uint32_t version : {42u, 43u}) {
        // The entry after the empty one checks that a size of 0 leaves the following offset right.
        const auto mounted = mount(build_archive(version, {{"empty", ""}, {"next", "n"}}));
        EXPECT_EQ(read_all(L"/data/empty"), "");
        EXPECT_EQ(read_all(L"/data/next"), "n");
    }
}

TEST_F(archive_reader, the_first_mounted_archive_wins_until_it_is_unmounted) {
    // Both archives offer the same path. The order of mounting decides, and once the first is gone
    // the second shows through without being mounted again.
    auto first = mount(build_archive(42, {{"same", "one"}}), L"/data", "first.dat");
    auto second = mount(build_archive(43, {{"same", "two"}}), L"/data", "second.dat");
    EXPECT_EQ(read_all(L"/data/same"), "one");
    first.reset();
    EXPECT_EQ(read_all(L"/data/same"), "two");
}

TEST_F(archive_reader, an_open_entry_stream_does_not_need_its_archive_object) {
    auto mounted = mount(build_archive(42, {{"kept", "still here"}}));
    file_input_stream stream(L"/data/kept");
    // This drops the last owner and unmounts the archive, so the stream must hold by itself what
    // it needs to read on.
    mounted.reset();
    EXPECT_EQ(read_whole_stream(stream).size(), 10u);
}

TEST_F(archive_reader, loose_files_are_read_plain_and_only_when_allowed) {
    // The archive is mounted on the scratch folder itself, so entries and loose files lie under
    // the same prefix and the lookup has to tell them apart.
    const auto mounted = mount(build_archive(42, {{"in/archive", "x"}}), from_utf8(folder.path().string()));
    const auto loose = folder.write("loose.txt", "plain text");
    EXPECT_EQ(read_all(loose), "plain text");
    EXPECT_TRUE(file_exists(loose));
    // A directory on disk counts as existing too.
    EXPECT_TRUE(file_exists(from_utf8(folder.path().string())));
    EXPECT_TRUE(file_exists(folder.wide("IN/Archive")));
    EXPECT_FALSE(file_exists(folder.wide("nothing")));
    EXPECT_FALSE(file_exists(L""));

    // From here on the file on disk is invisible, and opening it gives the same error as a missing
    // file. Entries of the mounted archive are not affected.
    loose_files_allowed = false;
    EXPECT_FALSE(file_exists(loose));
    EXPECT_TRUE(file_exists(folder.wide("in/archive")));
    try {
        file_input_stream stream(loose);
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_EQ(std::string(error.what()), absolute_path(loose) + ": No such file or directory");
    }
}

// ---- bad archives ---------------------------------------------------------------------

struct bad_archive_case {
    const char* what;
    std::string bytes;
    std::string message;     // what() after "<archive path>: "; a prefix when `prefix_only`
    bool fails_when_opening;  // mounts, but opening "/data/a" fails
    bool prefix_only = false;
};

// GoogleTest finds this overload by the type and prints the short name on a failure, not the raw
// bytes.
void PrintTo(const bad_archive_case& c, std::ostream* out) { *out << c.what; }

class bad_archive : public archive_reader, public ::testing::WithParamInterface<bad_archive_case> {};

TEST_P(bad_archive, ends_in_an_error_naming_the_archive_and_mounts_nothing) {
    const auto& param = GetParam();
    const auto path = folder.write("bad.dat", param.bytes);
    std::string text;
    try {
        const archive mounted(path, L"/data");
        // An archive that should have been refused by the constructor but mounted ends the test
        // here. The others go on, and their error has to come from the stream.
        ASSERT_TRUE(param.fails_when_opening) << "mounted";
        file_input_stream stream(L"/data/a");
        read_whole_stream(stream);
        FAIL() << "no error";
    } catch (const exceptions::contextual_exception& error) {
        text = error.what();
    }
    // The archive lives inside the try block, so it is unmounted by now even when the error came
    // from the stream.
    EXPECT_TRUE(mounted_archives().empty());
    const std::string expected = absolute_path(path) + ": " + param.message;
    if (param.prefix_only) {
        // The text after the decompression code is left open. substr copes with a message shorter
        // than expected, and the comparison then fails.
        EXPECT_EQ(text.substr(0, expected.size()), expected);
    } else {
        EXPECT_EQ(text, expected);
    }
}

using testing::directory_head;
using testing::le32;
using testing::leb128;
using testing::scrambled;
using testing::zlib_compressed;

// The content is scrambled first and compressed afterwards, so a reader has to decompress before
// it unscrambles.
const std::string hi_stream = zlib_compressed(scrambled("hi"));

// Damage to the structure is caught while mounting, damage to a zlib stream when the entry is
// used. In version 42 "a" with "hello" takes 15 bytes of directory and 5 of data, so cutting at 19
// loses the last byte. In version 43 the data starts at 19, and 10 of its 11 bytes remain. For
// zlib, -5 is a buffer error and -3 a data error: a declared size of 1 is too small for "hi", and
// 3 is more than the stream delivers.
INSTANTIATE_TEST_SUITE_P(table, bad_archive, ::testing::Values(
    bad_archive_case{"empty file", "", "Unexpected end-of-file: failed to read 4 bytes", false},
    bad_archive_case{"bad magic", scrambled(le32(0x12345678) + le32(42) + leb128(0)),
                     "Not an archive file", false},
    bad_archive_case{"version 44", scrambled(directory_head(44, 0)),
                     "Incorrect archive file version (44, expected 42)", false},
    bad_archive_case{"missing count", scrambled(le32(0x56415243) + le32(42)),
                     "Unexpected end-of-file: failed to read 1 bytes", false},
    bad_archive_case{"6-byte count", scrambled(directory_head(42, 0).substr(0, 8) +
                                               hex_bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})),
                     "Variable-length integer exceeds 32 bits", false},
    bad_archive_case{"huge name length", scrambled(directory_head(42, 1) +
                                                   hex_bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + "abc"),
                     "Unexpected end-of-file: failed to read 4294967295 bytes", false},
    bad_archive_case{"count past the directory", scrambled(directory_head(42, 3)) ,
                     "Unexpected end-of-file: failed to read 1 bytes", false},
    bad_archive_case{"cut inside the data",
                     build_archive(42, {{"a", "hello"}}).substr(0, 19),
                     "Archive entry \"a\" lies outside the archive file", false},
    bad_archive_case{"compressed size past the end",
                     build_archive(43, {{"a", "hi", std::nullopt, hi_stream + "x"}}).substr(0, 19 + 10),
                     "Archive entry \"a\" lies outside the archive file", false},
    bad_archive_case{"huge stored size", scrambled(directory_head(42, 1) + leb128(1) + "a" +
                                                   le32(0xFFFFFFFF)),
                     "Archive entry \"a\" lies outside the archive file", false},
    bad_archive_case{"compressed size 0 with a huge size",
                     scrambled(directory_head(43, 1) + leb128(1) + "a" + le32(0x2A564152) + le32(0)),
                     "Archive entry \"a\" lies outside the archive file", false},
    bad_archive_case{"zlib stream truncated",
                     build_archive(43, {{"a", "hi", std::nullopt, hi_stream.substr(0, 6)}}),
                     "decompress() -5", true, true},
    bad_archive_case{"zlib stream does not fit",
                     build_archive(43, {{"a", "hi", 1, hi_stream}}), "decompress() -5", true, true},
    bad_archive_case{"zlib stream ends early",
                     build_archive(43, {{"a", "hi", 3, hi_stream}}), "decompress() -3", true, true},
    bad_archive_case{"huge size over a tiny stream",
                     build_archive(43, {{"a", "hi", 0xFFFFFFFF, hi_stream}}), "decompress() -3", true,
                     true},
    bad_archive_case{"not a zlib stream",
                     build_archive(43, {{"a", "hi", std::nullopt, "garbage!"}}), "decompress() -3",
                     true, true}),
    [](const auto& info) { return vyre::testing::case_name(info.param.what); });

} // namespace
} // namespace vyre
