/*
 * Checks that shader reflection records keep their contents when written and read back, in memory,
 * on disk and from an archive. The fixture builds records, writes them to a memory stream and
 * compares the result with golden files spelled out in hex; the same bytes are read back through
 * an in-memory input stream. Several refusal tests cut a golden file or patch it at positions
 * counted from its layout, so a change of layout moves those positions along with the golden
 * bytes. The disk tests also restore the process-wide settings they change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

#include "engine/core/archive.h"
#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "engine/core/symbol_table.h"
#include "engine/core/utf8.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/reflection_file.h"
#include "tests/engine/core/archive_test_support.h"
#include "tests/engine/core/stream_test_support.h"
#include "tests/support/case_name.h"

namespace vyre::graphics {
namespace {

using vyre::testing::memory_output_stream;
using vyre::testing::scratch_folder;

// A reflection file in memory, as the file lookup would serve it.
class memory_file final : public bounded_input_stream {
public:
    explicit memory_file(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Gives fewer bytes than asked for near the end and 0 at the end, without throwing, so the
    // tests of cut files depend on the reader to notice a short read.
    std::size_t read(void* buffer, std::size_t size) override {
        const std::size_t count = std::min<std::size_t>(size, m_bytes.size() - m_position);
        m_bytes.copy(static_cast<char*>(buffer), count, m_position);
        m_position += count;
        return count;
    }
    std::size_t skip(std::size_t count) override {
        count = std::min<std::size_t>(count, m_bytes.size() - m_position);
        m_position += count;
        return count;
    }
    void seek(std::uint64_t position) override {
        // Kept within the size because read and skip subtract the position from it, and that
        // unsigned difference would wrap if the position lay beyond.
        m_position = std::min<std::size_t>(position, m_bytes.size());
    }
    std::uint64_t tell() override { return m_position; }
    std::uint64_t size() override { return m_bytes.size(); }
    std::shared_ptr<const exceptions::context> error_context() const override {
        // Errors from reading carry this text, and a test below looks for it in the message.
        return std::make_shared<exceptions::string_context>("memory file");
    }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

// Spaces are skipped, so the constants can be grouped by field, and digits are taken in pairs: "0b
// 53" gives the bytes 11 and 'S'. A single digit left at the end would be dropped.
std::string from_hex(const std::string& hex) {
    std::string bytes;
    std::string digits;
    for (const char c : hex) {
        if (c == ' ') continue;
        digits += c;
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return bytes;
}

// Seven little-endian 32-bit numbers: version 1 and kind 1, then the counts of five empty lists.
// Inputs are counted at byte 8, constant buffers at 12, shader resources at 16, samplers at 20 and
// unordered access views at 24.
const std::string empty_file =
    from_hex("01000000 01000000 00000000 00000000 00000000 00000000 00000000");
// A string is its length and then its characters, here 08 and POSITION, followed by the semantic
// index. The constant buffer has its name, bind point 0, bind count 1, size 0x40 = 64 and a
// variable count, then m with offset 0 and size 64. Three empty counts close the file.
const std::string one_buffer_file = from_hex(
    "01000000 01000000 01000000 08 504f534954494f4e 00000000 01000000 02 6362 00000000 01000000 "
    "40000000 01000000 01 6d 00000000 40000000 00000000 00000000 00000000");
// Two inputs, and two variables with a gap between them: a ends at 12 and b starts at 16. The
// buffer's size is 0x20 = 32, not the 20 bytes up to the end of b.
const std::string full_file = from_hex(
    "01000000 01000000 02000000 0b 53565f506f736974696f6e 00000000 08 546578436f6f7264 00000000 "
    "01000000 07 476c6f62616c73 02000000 01000000 20000000 02000000 01 61 00000000 0c000000 01 62 "
    "10000000 04000000 01000000 07 54657874757265 00000000 01000000 01000000 07 53616d706c6572 "
    "00000000 01000000 00000000");

class reflection_files : public ::testing::Test {
protected:
    std::unique_ptr<shader_reflection> empty_record() {
        return shader_reflection_builder(symbols).build();
    }

    std::unique_ptr<shader_reflection> one_buffer_record() {
        shader_reflection_builder record(symbols);
        record.set_inputs(inputs({{"POSITION", 0}}));
        constant_buffer_reflection_builder layout(symbols);
        layout.set_name("cb");
        // The buffer's size is not passed in anywhere; the 64 in the golden file is worked out
        // from this variable.
        layout.add_variable("m", 0, 64);
        record.add_constant_buffer("cb", 0, 1, layout.build());
        return record.build();
    }

    std::unique_ptr<shader_reflection> full_record() {
        shader_reflection_builder record(symbols);
        record.set_inputs(inputs({{"SV_Position", 0}, {"TexCoord", 0}}));
        constant_buffer_reflection_builder layout(symbols);
        layout.set_name("Globals");
        layout.add_variable("a", 0, 12);
        layout.add_variable("b", 16, 4);
        // Bind point 2 differs from the bind count 1, so swapping the two would show in the bytes.
        record.add_constant_buffer("Globals", 2, 1, layout.build());
        record.add_shader_resource("Texture", 0, 1);
        record.add_sampler("Sampler", 0, 1);
        return record.build();
    }

    input_layout_desc inputs(std::initializer_list<std::pair<const char*, std::uint32_t>> list) {
        input_layout_desc_builder builder(symbols, list.size());
        // The format is given as 0 because the file stores just a name and an index for an input,
        // and reading gives 0 back.
        for (const auto& [name, index] : list) builder.add_element(name, index, 0);
        return builder.build();
    }

    // The tests compare records through their written bytes, which takes in the order of the lists
    // as well as the values.
    static std::string bytes_of(const shader_reflection& record) {
        memory_output_stream out;
        write_reflection(record, out);
        return out.bytes;
    }

    std::unique_ptr<shader_reflection> read(const std::string& bytes) {
        // The stream ends with this call, so the record returned must not depend on it.
        memory_file in(bytes);
        return read_reflection(in, symbols);
    }

    // One table serves building and reading within a test, which lets a test compare a record's
    // symbols with those it interns itself.
    symbol_table symbols;
};

TEST_F(reflection_files, are_written_as_the_golden_bytes) {
    EXPECT_EQ(bytes_of(*empty_record()), empty_file);
    // The lengths are pinned too, since the tests further down patch these constants at fixed
    // positions.
    EXPECT_EQ(empty_file.size(), 28u);
    EXPECT_EQ(bytes_of(*one_buffer_record()), one_buffer_file);
    EXPECT_EQ(one_buffer_file.size(), 70u);
    EXPECT_EQ(bytes_of(*full_record()), full_file);
    EXPECT_EQ(full_file.size(), 133u);
}

TEST_F(reflection_files, golden_bytes_read_back_to_the_same_bytes) {
    for (const std::string& file : {empty_file, one_buffer_file, full_file}) {
        EXPECT_EQ(bytes_of(*read(file)), file);
    }
}

TEST_F(reflection_files, read_back_with_lists_in_order_and_sizes_recomputed) {
    std::string patched = full_file;
    // Past the 7 letters of the name lie the bind point and the bind count, 4 bytes each, and then
    // the stored size.
    const std::size_t size_field = patched.find("Globals") + 7 + 8;
    patched.replace(size_field, 4, from_hex("e7030000"));  // a stored size of 999
    const auto record = read(patched);
    EXPECT_EQ(record->kind, 1);
    ASSERT_EQ(record->inputs.elements.size(), 2u);
    EXPECT_EQ(record->inputs.elements[0].semantic_name, "SV_Position");
    EXPECT_EQ(record->inputs.elements[1].semantic_name, "TexCoord");
    EXPECT_EQ(record->inputs.elements[1].semantic_index, 0u);
    EXPECT_EQ(record->inputs.elements[1].format, 0u);
    EXPECT_EQ(record->inputs.elements[1].semantic_symbol, symbols.intern("TexCoord"));
    ASSERT_EQ(record->constant_buffers.size(), 1u);
    ASSERT_EQ(record->constant_buffer_reflections.size(), 1u);
    EXPECT_EQ(record->constant_buffers[0].name, "Globals");
    EXPECT_EQ(record->constant_buffers[0].name_symbol, symbols.intern("Globals"));
    EXPECT_EQ(record->constant_buffers[0].bind_point, 2u);
    EXPECT_EQ(record->constant_buffers[0].bind_count, 1u);
    const auto& layout = *record->constant_buffer_reflections[0];
    // The stored 999 has no effect: b ends at 16 + 4 = 20, and rounding up to a multiple of 16
    // gives 32.
    EXPECT_EQ(layout.size, 32u);
    ASSERT_EQ(layout.variables.size(), 2u);
    EXPECT_EQ(layout.variables[1].name, "b");
    EXPECT_EQ(layout.variables[1].bind_point, 16u);
    EXPECT_EQ(layout.variables[1].bind_count, 4u);
    ASSERT_EQ(record->shader_resources.size(), 1u);
    EXPECT_EQ(record->shader_resources[0].name, "Texture");
    ASSERT_EQ(record->samplers.size(), 1u);
    EXPECT_EQ(record->samplers[0].name, "Sampler");
    EXPECT_TRUE(record->unordered_access_views.empty());
}

TEST_F(reflection_files, string_lengths_are_leb128) {
    // Each byte carries seven bits, the lowest first, with the top bit set while more follow. So
    // 127 fits in 7f, 128 becomes 80 01, and 16384, which is 2 to the 14th, needs a third byte.
    for (const auto& [length, encoded] :
         {std::pair{127u, from_hex("7f")}, {128u, from_hex("8001")},
          {16384u, from_hex("808001")}}) {
        shader_reflection_builder record(symbols);
        record.add_sampler(std::string(length, 's'), 0, 1);
        const std::string bytes = bytes_of(*record.build());
        // The name's length starts at byte 24, after the version, the kind and four counts, the
        // last of which is the samplers' own.
        EXPECT_EQ(bytes.substr(24, encoded.size()), encoded) << length;
        EXPECT_EQ(read(bytes)->samplers[0].name.size(), length);
    }
}

// Variables as pairs of offset and size, with the buffer size expected from them: the furthest
// end, rounded up to a multiple of 16.
struct size_case {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> variables;
    std::uint32_t size;
};

class constant_buffer_sizes : public ::testing::TestWithParam<size_case> {};

TEST_P(constant_buffer_sizes, come_from_the_variables) {
    symbol_table symbols;
    constant_buffer_reflection_builder layout(symbols);
    for (const auto& [offset, size] : GetParam().variables) layout.add_variable("v", offset, size);
    EXPECT_EQ(layout.build()->size, GetParam().size);
}

// Ends of 64 and 68 give 80 in either order, so the furthest end decides and not the last variable
// added. No variables give 0. The last row ends at 0xFFFFFFF0, the largest multiple of 16 that
// fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(cases, constant_buffer_sizes,
                         ::testing::Values(size_case{{{0, 12}, {16, 4}}, 32},
                                           size_case{{{0, 64}, {64, 4}}, 80},
                                           size_case{{{64, 4}, {0, 64}}, 80},
                                           size_case{{}, 0},
                                           size_case{{{0xFFFFFFE0u, 0x10}}, 0xFFFFFFF0u}),
    [](const auto& info) { return vyre::testing::case_name(info.index, "size", info.param.size); });

TEST_F(reflection_files, a_variable_ending_past_4_gib_is_refused) {
    constant_buffer_reflection_builder layout(symbols);
    EXPECT_THROW(layout.add_variable("v", 0xFFFFFFF0u, 0x20), graphics_error);
    // The end is exactly 0x100000000, the first that 32 bits cannot hold; a 32-bit sum would come
    // out as 0.
    EXPECT_THROW(layout.add_variable("v", 0xFFFFFFF1u, 0x0F), graphics_error);
    std::string patched = one_buffer_file;
    // The last 12 bytes are three empty counts and the 8 before them are the offset and size of m,
    // hence 20 from the end.
    patched.replace(patched.size() - 20, 8, from_hex("f0ffffff 20000000"));
    try {
        read(patched);
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find("memory file"), std::string::npos);
    }
}

TEST_F(reflection_files, another_version_is_refused) {
    std::string bytes = empty_file;
    // The version is little-endian, so changing its first byte turns 1 into 2.
    bytes[0] = 2;
    try {
        read(bytes);
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find("version == 1"), std::string::npos);
    }
}

TEST_F(reflection_files, every_cut_ends_in_eof_reached) {
    // Runs from no bytes at all to one byte short. A cut right before the last count fails as
    // well, so even an empty list at the end cannot be left out.
    for (std::size_t length = 0; length < one_buffer_file.size(); ++length) {
        EXPECT_THROW(read(one_buffer_file.substr(0, length)), eof_reached) << length;
    }
    for (std::size_t length = 0; length < full_file.size(); ++length) {
        EXPECT_THROW(read(full_file.substr(0, length)), eof_reached) << length;
    }
}

TEST_F(reflection_files, counts_and_lengths_past_the_end_allocate_nothing) {
    std::string counted = empty_file;
    // Claims 4294967295 inputs with just the other four counts behind it. The error has to be the
    // end of the file, not a failed allocation for that many elements.
    counted.replace(8, 4, from_hex("ffffffff"));
    EXPECT_THROW(read(counted), eof_reached);
    for (const std::size_t count_at : {std::size_t{16}, std::size_t{20}, std::size_t{24}}) {
        std::string lists = empty_file;
        lists.replace(count_at, 4, from_hex("ffffff0f"));
        EXPECT_THROW(read(lists), eof_reached) << count_at;
    }
    std::string lengthy = one_buffer_file;
    // Byte 12 is the length of POSITION. The five bytes are a valid encoding of 0xFFFFFFFF, so it
    // is the string that runs past the end, not the number.
    lengthy.replace(12, 1, from_hex("ffffffff0f"));
    EXPECT_THROW(read(lengthy), eof_reached);
    std::string variables = one_buffer_file;
    // After the name come the bind point, the bind count and the size, 12 bytes, and then the
    // count of variables.
    variables.replace(variables.find("cb") + 2 + 12, 4, from_hex("ffffffff"));
    EXPECT_THROW(read(variables), eof_reached);
}

TEST_F(reflection_files, a_varint_longer_than_32_bits_is_a_stream_error) {
    std::string bytes = one_buffer_file;
    // Five bytes of seven bits already cover 32, and the fifth here still announces another. The
    // length is refused for its form, while there are bytes left to read.
    bytes.replace(12, 1, from_hex("808080808001"));
    try {
        read(bytes);
        FAIL() << "no error";
    } catch (const eof_reached&) {
        // Caught ahead of the general stream error, so that running out of bytes cannot pass for
        // the refusal expected here.
        FAIL() << "read as a cut file";
    } catch (const io_exception& error) {
        EXPECT_NE(std::string(error.what()).find("32 bits"), std::string::npos);
    }
}

// ---- on disk and in archives ----------------------------------------------------------

class reflection_files_on_disk : public reflection_files {
protected:
    // The archive test turns this flag off. Restoring it in the destructor also covers a test that
    // stops early at a failed assertion, so later tests can read loose files again.
    ~reflection_files_on_disk() override { loose_files_allowed = true; }

    std::string name(const std::string& stem) const { return (folder.path() / stem).string(); }
    static std::string file_bytes(const std::filesystem::path& path) {
        // Binary mode leaves line-end bytes unchanged. A file that cannot be opened gives an empty
        // string, so the comparison in the test fails.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    scratch_folder folder;
};

TEST_F(reflection_files_on_disk, are_saved_beside_the_shader_and_loaded_again) {
    // The name has no ending here; saving and loading both add .reflection to it.
    save_reflection(*full_record(), name("shaders/render_vs"));
    EXPECT_EQ(file_bytes(folder.path() / "shaders/render_vs.reflection"), full_file);
    const auto loaded = try_load_reflection(name("shaders/render_vs"), symbols);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(bytes_of(*loaded), full_file);
}

TEST_F(reflection_files_on_disk, a_missing_file_gives_null) {
    EXPECT_EQ(try_load_reflection(name("absent"), symbols), nullptr);
}

TEST_F(reflection_files_on_disk, a_bad_file_names_itself) {
    // Ten bytes stop halfway through the count of inputs, so the file is found but cannot be read
    // to its end. That throws, while an absent file gives null.
    folder.write("bad.reflection", empty_file.substr(0, 10));
    try {
        try_load_reflection(name("bad"), symbols);
        FAIL() << "no error";
    } catch (const eof_reached& error) {
        EXPECT_NE(std::string(error.what()).find("bad.reflection"), std::string::npos);
    }
}

TEST_F(reflection_files_on_disk, are_read_from_a_mounted_archive) {
    const std::wstring archive_file = folder.write(
        "data.dat", vyre::testing::build_archive(42, {{"shaders/fs.reflection", one_buffer_file}}));
    const archive mounted(archive_file, from_utf8(name("mnt")));
    // With loose files off, the record has to come from the archive. Its entry
    // shaders/fs.reflection is reached below the mount point mnt, and mounted stays in scope until
    // the load is done.
    loose_files_allowed = false;
    const auto loaded = try_load_reflection(name("mnt/shaders/fs"), symbols);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->constant_buffers[0].name, "cb");
}

// Relative names are relative to the current directory, which is the whole process's.
class reflection_files_in_the_working_directory : public reflection_files_on_disk {
protected:
    // The old directory is stored before the body changes it, and folder, a member of the base
    // class, exists by then.
    reflection_files_in_the_working_directory() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.path());
    }
    ~reflection_files_in_the_working_directory() override {
        // This runs before the base class destroys folder, so the process is no longer inside it
        // at that point.
        std::filesystem::current_path(m_previous);
    }

private:
    std::filesystem::path m_previous;
};

TEST_F(reflection_files_in_the_working_directory, take_relative_names_from_it) {
    save_reflection(*one_buffer_record(), "relative");
    EXPECT_EQ(file_bytes(folder.path() / "relative.reflection"), one_buffer_file);
    ASSERT_NE(try_load_reflection("relative", symbols), nullptr);
}

} // namespace
} // namespace vyre::graphics
