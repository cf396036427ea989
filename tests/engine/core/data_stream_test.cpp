#include "engine/core/data_input_stream.h"
#include "engine/core/data_output_stream.h"

#include <gtest/gtest.h>

#include "engine/core/io_errors.h"
#include "tests/engine/core/stream_test_support.h"
#include "tests/support/case_name.h"

namespace vyre {
namespace {

using testing::memory_input_stream;
using testing::memory_output_stream;

struct varint_case {
    std::string bytes;
    std::uint32_t value;
};

void PrintTo(const varint_case& c, std::ostream* out) { *out << c.value; }

class varint_read : public ::testing::TestWithParam<varint_case> {};

TEST_P(varint_read, decodes_up_to_five_bytes_and_stops_at_the_last) {
    memory_input_stream memory(GetParam().bytes + "tail");
    data_input_stream data(memory);
    EXPECT_EQ(data.read_varint(), GetParam().value);
    // One byte at a time: nothing after the number is consumed.
    EXPECT_EQ(memory.position(), GetParam().bytes.size());
}

INSTANTIATE_TEST_SUITE_P(table, varint_read, ::testing::Values(
    varint_case{"\xE5\x8E\x26", 624485},
    varint_case{std::string(1, '\0'), 0},
    varint_case{"\x7F", 127},
    varint_case{"\x80\x01", 128},
    varint_case{"\xFF\xFF\xFF\xFF\x0F", 4294967295u},
    varint_case{std::string("\x80\x80\x80\x80\x00", 5), 0}),
    [](const auto& info) { return vyre::testing::case_name(info.param.value, "in", info.param.bytes.size(), "bytes"); });

TEST(varint_read, missing_bytes_raise_end_of_file_for_one_byte) {
    for (const std::string bytes : {"", "\x80", "\xFF\xFF"}) {
        memory_input_stream memory(bytes);
        data_input_stream data(memory);
        try {
            data.read_varint();
            FAIL() << "no error for " << bytes.size() << " bytes";
        } catch (const eof_reached& error) {
            EXPECT_STREQ(error.what(), "memory: Unexpected end-of-file: failed to read 1 bytes");
        }
    }
}

TEST(varint_read, more_than_32_bits_raise_an_io_error_at_the_fifth_byte) {
    for (const std::string& bytes : {std::string("\xFF\xFF\xFF\xFF\x10"),
                                    std::string("\x80\x80\x80\x80\x80\x00", 6),
                                    std::string("\xFF\xFF\xFF\xFF\x8F\x01")}) {
        memory_input_stream memory(bytes);
        data_input_stream data(memory);
        try {
            data.read_varint();
            FAIL() << "no error";
        } catch (const eof_reached&) {
            FAIL() << "end of file instead of a length error";
        } catch (const io_exception& error) {
            EXPECT_STREQ(error.what(), "memory: Variable-length integer exceeds 32 bits");
            EXPECT_EQ(memory.position(), 5u);
        }
    }
}

struct string_case {
    std::size_t length;
    std::string prefix;
};

void PrintTo(const string_case& c, std::ostream* out) { *out << c.length << " bytes"; }

class string_write : public ::testing::TestWithParam<string_case> {};

TEST_P(string_write, writes_a_leb128_length_then_the_bytes_and_reads_back) {
    std::string text(GetParam().length, 'x');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    memory_output_stream out;
    data_output_stream writer(out);
    writer.write_string(text);
    EXPECT_EQ(out.bytes, GetParam().prefix + text);

    memory_input_stream in(out.bytes, 7);
    data_input_stream reader(in);
    std::string back = "old";
    reader.read_string(back);
    EXPECT_EQ(back, text);
}

INSTANTIATE_TEST_SUITE_P(table, string_write, ::testing::Values(
    string_case{0, std::string(1, '\0')},
    string_case{127, "\x7F"},
    string_case{128, "\x80\x01"},
    string_case{300, "\xAC\x02"}),
    [](const auto& info) { return vyre::testing::case_name(info.param.length, "bytes"); });

TEST(string_read, a_huge_length_over_short_data_ends_without_a_huge_allocation) {
    // 4 GiB claimed, 3 bytes present. The ASan suite runs with a 1 GiB allocation cap, so
    // allocating the claimed length up front would fail there.
    memory_input_stream memory("\xFF\xFF\xFF\xFF\x0F" "abc");
    data_input_stream data(memory);
    std::string text;
    try {
        data.read_string(text);
        FAIL() << "no error";
    } catch (const eof_reached& error) {
        EXPECT_STREQ(error.what(), "memory: Unexpected end-of-file: failed to read 4294967295 bytes");
    }
}

TEST(byte_order, u32_is_little_or_big_endian_as_asked) {
    for (const auto& [order, bytes] : {std::pair{byte_order::little, std::string("\x04\x03\x02\x01")},
                                      std::pair{byte_order::big, std::string("\x01\x02\x03\x04")}}) {
        memory_output_stream out;
        data_output_stream writer(out, order);
        writer.write_u32(0x01020304);
        EXPECT_EQ(out.bytes, bytes);

        memory_input_stream in(bytes);
        data_input_stream reader(in, order);
        EXPECT_EQ(reader.read_u32(), 0x01020304u);
        EXPECT_EQ(reader.swap_flag(), order == byte_order::big);
    }
}

TEST(read_exact, gathers_short_reads_and_raises_when_the_data_ends) {
    memory_input_stream memory("abcdefg", 2);
    data_input_stream data(memory);
    char buffer[5] = {};
    data.read_exact(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    EXPECT_THROW(data.read_exact(buffer, 3), eof_reached);
}

} // namespace
} // namespace vyre
