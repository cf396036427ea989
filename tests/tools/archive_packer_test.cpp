/*
 * Checks the archive writer at two levels. The in-memory tests pass names and bytes straight to
 * write_archive() through packed() and look at the resulting bytes or the error. The on-disk tests
 * build a small tree in a scratch folder, run pack_archive() on it, and either compare the output
 * files or mount the archive and read its entries back through the program's own streams. Reading
 * back depends on the global loose_files_allowed, which must be off while entries are read and on
 * again afterwards.
 */
#include "tools/archive_packer.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "engine/core/archive.h"
#include "engine/core/archive_scramble.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "tests/engine/core/stream_test_support.h"
#include "tests/support/case_name.h"

namespace vyre::tools {
namespace {

using testing::read_file;

std::vector<char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string packed(std::uint32_t version, std::vector<archive_file> files) {
    testing::memory_output_stream out;
    write_archive(out, version, std::move(files));
    return out.bytes;
}

// Opens the path through file_input_stream, so a mounted archive can answer for it. The plain
// read_file() used elsewhere here reads the disk.
std::string read_entry(const std::wstring& path) {
    file_input_stream stream(path);
    const auto bytes = read_whole_stream(stream);
    return {bytes.begin(), bytes.end()};
}

// Pins the exact output for version 42, so a change to the layout or the scrambling fails here
// even if writer and reader change together.
TEST(archive_packer, writes_the_stored_golden_byte_for_byte) {
    const unsigned char golden[] = {0xF1, 0xE0, 0xD1, 0xA0, 0x67, 0xC5, 0xC5, 0xC5, 0xD5, 0x95, 0xD3,
                                    0x27, 0x82, 0x42, 0x82, 0xE5, 0xC5, 0xC5, 0xC5, 0x43, 0x53};
    EXPECT_EQ(packed(42, {{"a.txt", bytes_of("hi")}}),
              std::string(reinterpret_cast<const char*>(golden), sizeof golden));
}

TEST(archive_packer, stores_a_plain_zlib_stream_of_the_scrambled_bytes) {
    const std::string bytes = packed(43, {{"a.txt", bytes_of("hi")}});
    // The bytes ahead of the data of this single entry, 23 in all. The 5 is the length of "a.txt",
    // so another name would move the data.
    const std::size_t directory = 4 + 4 + 1 + 1 + 5 + 4 + 4;
    // Guards the index below and keeps the unsigned subtraction in the uncompress call from
    // wrapping.
    ASSERT_GT(bytes.size(), directory);
    EXPECT_EQ(static_cast<unsigned char>(bytes[directory]), 0x78);  // the zlib header, unscrambled
    unsigned char inflated[8];
    // Both input and output: uncompress takes the buffer's capacity of 8 from it and leaves the
    // inflated length, 2, in it.
    uLongf size = sizeof inflated;
    ASSERT_EQ(uncompress(inflated, &size, reinterpret_cast<const Bytef*>(bytes.data() + directory),
                         bytes.size() - directory), Z_OK);
    ASSERT_EQ(size, 2u);
    // The inflated bytes are still scrambled, which fixes the order in the writer: scramble first,
    // then compress.
    EXPECT_EQ(inflated[0], scramble(std::uint8_t{'h'}));
    EXPECT_EQ(inflated[1], scramble(std::uint8_t{'i'}));
}

// Files to pack live under "run", which is also the root that inputs must lie in. The archive goes
// to "out" beside it, so by default it is not part of the tree being packed.
class packer_on_disk : public ::testing::Test {
protected:
    std::wstring root() const { return from_utf8((folder.path() / "run").string()); }
    std::wstring output() const { return folder.wide("out/tessarin.dat"); }

    void pack(std::uint32_t version, std::vector<std::wstring> inputs) {
        pack_archive({root(), std::move(inputs), version, output()});
    }

    testing::scratch_folder folder;
};

class packer_round_trip : public packer_on_disk,
                          public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(packer_round_trip, every_file_of_a_folder_reads_back_byte_for_byte) {
    // A fixed seed gives the same megabyte on each run. Random bytes hardly compress, so together
    // with the empty, one-byte and repetitive files they cover the sizes where a compressed entry
    // could go wrong.
    std::mt19937 random(7);
    std::string large(1 << 20, '\0');
    for (char& c : large) c = static_cast<char>(random());
    const std::vector<std::pair<std::string, std::string>> contents = {
        {"run/bin/pimberlo/Empty.bin", ""},
        {"run/bin/pimberlo/one.BIN", "x"},
        {"run/bin/pimberlo/configs/Text300.txt", std::string(300, 'q')},
        {"run/bin/pimberlo/Data/RANDOM.raw", large},
    };
    for (const auto& [name, bytes] : contents) folder.write(name, bytes);

    // The input is a folder below the root, yet the entries must be found under their full path
    // from the root.
    pack(GetParam(), {from_utf8((folder.path() / "run/bin/pimberlo").string())});
    // The packed files are still on disk. With loose files allowed, the reads below could succeed
    // without touching the archive.
    loose_files_allowed = false;
    {
        const archive mounted(output(), root());
        for (const auto& [name, bytes] : contents) {
            EXPECT_EQ(read_entry(folder.wide(name)), bytes) << name;
            // The whole path is lower-cased, scratch folder included, so the lookup has to ignore
            // letter case in the root as well as in the entry name.
            EXPECT_EQ(read_entry(from_utf8(ascii_lower((folder.path() / name).string()))), bytes) << name;
        }
    }
    // The flag is global, so leaving it off would affect the tests that run after this one.
    loose_files_allowed = true;
}

INSTANTIATE_TEST_SUITE_P(versions, packer_round_trip, ::testing::Values(42u, 43u),
    [](const auto& info) { return vyre::testing::case_name("version", info.param); });

TEST_F(packer_on_disk, packing_the_same_tree_twice_gives_the_same_bytes) {
    folder.write("run/b.txt", "bee");
    folder.write("run/a/c.txt", "sea");
    folder.write("run/A2.txt", "eh");
    pack(43, {root()});
    const std::string first = read_file(folder.path() / "out/tessarin.dat");
    // The same three files, now named one by one and in another order, mixing files with a folder.
    // Equal bytes mean that the entry order does not come from the order of the inputs.
    pack(43, {folder.wide("run/b.txt"), folder.wide("run/A2.txt"), folder.wide("run/a")});
    EXPECT_EQ(read_file(folder.path() / "out/tessarin.dat"), first);
}

TEST_F(packer_on_disk, a_failed_pack_leaves_the_previous_archive_and_no_temporary_file) {
    folder.write("run/good.txt", "good");
    pack(42, {root()});
    const std::string before = read_file(folder.path() / "out/tessarin.dat");

    // Differs from good.txt only in letter case, which makes the second pack fail after a valid
    // archive already exists.
    folder.write("run/Good.TXT", "clash");
    EXPECT_THROW(pack(42, {root()}), exceptions::any_error);
    EXPECT_EQ(read_file(folder.path() / "out/tessarin.dat"), before);
    // Lists the whole output folder, so a leftover temporary file is caught whatever its name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "out")) {
        EXPECT_EQ(entry.path().filename(), "tessarin.dat");
    }
}

TEST_F(packer_on_disk, an_archive_inside_the_packed_folder_is_not_packed_into_its_successor) {
    folder.write("run/a.txt", "a");
    const std::wstring inside = from_utf8((folder.path() / "run/tessarin.dat").string());
    pack_archive({root(), {root()}, 42, inside});
    const std::string first = read_file(folder.path() / "run/tessarin.dat");
    // The first archive now lies in the folder being packed. Taking it in as an entry would change
    // the bytes.
    pack_archive({root(), {root()}, 42, inside});
    EXPECT_EQ(read_file(folder.path() / "run/tessarin.dat"), first);
}

TEST_F(packer_on_disk, inputs_outside_the_root_are_refused_with_their_path) {
    const auto outside = folder.write("elsewhere.txt", "x");
    try {
        pack(42, {outside});
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_NE(std::string(error.what()).find("elsewhere.txt: lies outside the root folder"),
                  std::string::npos) << error.what();
    }
    // A refused input must not leave even an empty output file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out/tessarin.dat"));
}

TEST_F(packer_on_disk, a_missing_input_is_an_error) {
    EXPECT_THROW(pack(42, {folder.wide("run/none.txt")}), native_file_error);
}

struct rejected_case {
    std::vector<std::string> names;
    std::string message_part;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const rejected_case& c, std::ostream* out) { *out << c.names.front(); }

class rejected_names : public ::testing::TestWithParam<rejected_case> {};

TEST_P(rejected_names, are_refused_with_the_name) {
    std::vector<archive_file> files;
    // The names go to write_archive() without touching the disk, so names that no file could have,
    // such as an empty one, can be tried.
    for (const auto& name : GetParam().names) files.push_back({name, bytes_of("x")});
    try {
        packed(42, files);
        FAIL() << "packed";
    } catch (const exceptions::any_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message_part), std::string::npos)
            << error.what();
    }
}

// In the last two rows "ok" separates the clashing names, so comparing neighbours in input order
// would not find them. The index is part of each case name because several messages reduce to the
// same letters: rows 4 and 7 would both be "a_and_elements".
INSTANTIATE_TEST_SUITE_P(table, rejected_names, ::testing::Values(
    rejected_case{{""}, "\"\": the name is empty"},
    rejected_case{{"/abs/a"}, "\"/abs/a\": the name is absolute"},
    rejected_case{{"a//b"}, "\"a//b\": empty path element"},
    rejected_case{{"a/"}, "\"a/\": empty path element"},
    rejected_case{{"./a"}, "\"./a\": \".\" and \"..\" elements"},
    rejected_case{{"a/./b"}, "\"a/./b\": \".\" and \"..\" elements"},
    rejected_case{{"a/.."}, "\"a/..\": \".\" and \"..\" elements"},
    rejected_case{{"../a"}, "\"../a\": \".\" and \"..\" elements"},
    rejected_case{{"bad\xFF"}, "the name is not valid UTF-8"},
    rejected_case{{"a\\b"}, "\"a\\b\": '\\' is no separator"},
    rejected_case{{"Dir/A.txt", "ok", "dir/a.TXT"}, "\"Dir/A.txt\" and \"dir/a.TXT\" differ only in letter case"},
    rejected_case{{"a/b.txt", "ok", "a/b.txt"}, "Archive entry name \"a/b.txt\" occurs twice"}),
    [](const auto& info) { return vyre::testing::case_name(info.index, info.param.message_part); });

// The other tests pack versions 42 and 43, and the next number up must already be refused.
TEST(archive_packer, refuses_an_unknown_version) {
    EXPECT_THROW(packed(44, {{"a", bytes_of("x")}}), exceptions::any_error);
}

} // namespace
} // namespace vyre::tools
