/*
 * Exercises the growable output stream and the bounded input stream in memory, comparing exact
 * bytes, returned counts and positions after each seek, read or skip.
 */
#include "engine/scenestore/memory_streams.h"

#include <gtest/gtest.h>

namespace vyre::scenestore {
namespace {

using bytes = std::vector<std::uint8_t>;

TEST(memory_output_stream, overwrites_after_seeking_back_and_zero_fills_gaps) {
    memory_output_stream out;
    out.write("abcdef", 6);
    out.seek(2);
    out.write("XY", 2);
    EXPECT_EQ(out.tell(), 4u);
    EXPECT_EQ(out.bytes(), (bytes{'a', 'b', 'X', 'Y', 'e', 'f'}));
    // Seeking to 8 in a six-byte stream is allowed; the write then fills bytes 6 and 7 with zeros
    // and brings the size to 9.
    out.seek(8);
    out.write("Z", 1);
    EXPECT_EQ(out.bytes(), (bytes{'a', 'b', 'X', 'Y', 'e', 'f', 0, 0, 'Z'}));
    EXPECT_EQ(out.size(), 9u);
}

TEST(memory_input_stream, reads_skips_and_seeks_within_its_bytes) {
    memory_input_stream in(bytes{1, 2, 3, 4, 5});
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(in.read(buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(in.skip(2), 2u);
    EXPECT_EQ(in.read(buffer, 4), 1u);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(in.skip(3), 0u);
    // The position may lie past the end: tell reports 100 while size stays 5.
    in.seek(100);
    EXPECT_EQ(in.read(buffer, 4), 0u) << "past the end reads nothing";
    EXPECT_EQ(in.tell(), 100u);
    EXPECT_EQ(in.size(), 5u);
    EXPECT_EQ(in.error_context()->text(), "memory stream");
}

} // namespace
} // namespace vyre::scenestore
