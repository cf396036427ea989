/*
 * Pins down the chunk format and its limits: a four-character id, a 32-bit big-endian body size,
 * the body, and a pad byte when the size is odd. On the reading side open() returns a cursor for
 * the next child, which is bounded by its parent's body; on the writing side begin() starts a
 * chunk and end_chunk() fills in its size. Cursors at different levels work on one stream, so a
 * child has to be finished before its parent goes on. The last test covers the float to 64-bit
 * integer conversion.
 */
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/io_errors.h"
#include "engine/core/output_stream.h"
#include "engine/scenestore/numeric.h"
#include "engine/scenestore/scenestore_exception.h"
#include "tests/engine/scenestore/chunk_bytes.h"

namespace vyre::scenestore {
namespace {

using namespace testing;
using ::testing::HasSubstr;

TEST(iff_reader, close_lands_after_the_pad_byte_of_an_odd_chunk) {
    // The first chunk takes 8 header bytes, 1 body byte and 1 pad byte, so the second header
    // starts at 10.
    reading in(hex("41 41 41 41 00 00 00 01 07 00  42 42 42 42 00 00 00 00"));
    iff_chunk_reader first = in.root().open();
    EXPECT_EQ(first.id(), chunk_id("AAAA"));
    EXPECT_EQ(first.read_u8(), 7);
    first.close();
    EXPECT_EQ(in.position(), 10u);
    EXPECT_EQ(in.root().open().id(), chunk_id("BBBB"));
}

TEST(iff_reader, strings_are_nul_terminated_and_padded_to_even_length) {
    // The terminator counts towards the even length: "ab" takes 3 bytes and gets one more, "abc"
    // takes exactly 4, and the empty string still takes 2.
    for (const auto& [text, body] : {std::pair<std::string, const char*>{"", "00 00"},
                                     {"ab", "61 62 00 00"},
                                     {"abc", "61 62 63 00"}}) {
        reading in(chunk("STRG", hex(body)) + chunk("NEXT", {}));
        iff_chunk_reader string_chunk = in.root().open();
        // Starts out filled to show that reading replaces the text instead of appending to it,
        // which matters for the empty string.
        std::string read = "old";
        string_chunk.read_string(read);
        EXPECT_EQ(read, text);
        // True only if read_string also consumed the padding after the terminator.
        EXPECT_FALSE(string_chunk.has_more());
        writing out;
        iff_chunk_writer w = out.root().begin(chunk_id("STRG"));
        w.write_string(text);
        w.end_chunk();
        EXPECT_EQ(out.written(), chunk("STRG", hex(body)));
    }
}

TEST(iff_reader, a_string_without_nul_before_the_end_is_past_the_end) {
    // The size field of NEXT contains zero bytes, so a reader that ignored the chunk's end would
    // find a terminator there and return "abNEXT".
    reading in(chunk("STRG", hex("61 62")) + chunk("NEXT", hex("00 00 00 00")));
    iff_chunk_reader string_chunk = in.root().open();
    std::string read;
    EXPECT_EQ(error_text<exceptions::any_error>([&] { string_chunk.read_string(read); }),
              "Attempted to read past end of IFF chunk \"STRG\"");
}

TEST(iff_reader, scalar_reads_check_the_start_only) {
    reading empty(chunk("EMTY", {}));
    iff_chunk_reader e = empty.root().open();
    EXPECT_EQ(error_text<exceptions::any_error>([&] { e.read_u32(); }),
              "Attempted to read past end of IFF chunk \"EMTY\"");
    // A value that starts before the end is read whole, from the bytes after the chunk.
    reading odd(hex("4F 44 44 53 00 00 00 01 3F 80 00 00"));
    iff_chunk_reader o = odd.root().open();
    EXPECT_EQ(o.read_f32(), 1.0f);
}

TEST(iff_reader, counted_bulk_reads_must_fit_the_body) {
    // Two more numbers follow the chunk, so the stream could supply a third; the refusal has to
    // come from the body size.
    reading in(chunk("ARRY", u32(1) + u32(2)) + u32(3) + u32(4));
    iff_chunk_reader a = in.root().open();
    EXPECT_THROW(a.read_u32_array(3), exceptions::any_error);
    // This count times 4 is 2^64, which wraps to 0 in 64 bits, so a check on the plain product
    // would let it through.
    EXPECT_THROW(a.read_f32_array(0x4000000000000000ull), exceptions::any_error);
    // The full read still works afterwards, so the refused calls did not move the cursor.
    EXPECT_EQ(a.read_u32_array(2), (std::vector<std::uint32_t>{1, 2}));
}

TEST(iff_reader, floats_and_ids_are_big_endian) {
    reading in(chunk("FLTS", hex("3F 80 00 00 C0 00 00 00 FF FF FF FE")));
    iff_chunk_reader c = in.root().open();
    EXPECT_EQ(c.read_f32(), 1.0f);
    EXPECT_EQ(c.read_f32(), -2.0f);
    EXPECT_EQ(c.read_i32(), -2);
    EXPECT_EQ(chunk_id_to_string(0x464F524D), "FORM");
    // The trailing blank is part of the id and is kept.
    EXPECT_EQ(chunk_id_to_string(0x47525020), "GRP ");
    EXPECT_EQ(chunk_id("FORM"), 0x464F524Du);
}

TEST(iff_reader, a_short_header_inside_a_body_names_the_parent) {
    // An empty VSRC inside a PARN: the next sibling's header must not be taken for VSRC's
    // child.
    reading in(chunk("PARN", chunk("VSRC", {}) + chunk("COF1", f32(1.0f))));
    iff_chunk_reader parn = in.root().open();
    iff_chunk_reader vsrc = parn.open();
    // The prefix lists the open chunks from the outside in, and the message then names the one
    // whose end was hit.
    EXPECT_EQ(error_text<exceptions::any_error>([&] { read_animatable_value_source(vsrc, in.context()); }),
              "IFF chunks PARN/VSRC: Attempted to read past end of IFF chunk \"VSRC\"");
}

TEST(iff_reader, a_child_overrunning_its_parent_names_the_parent) {
    // CHLD claims 0x64 = 100 bytes, while PRNT's body has only 8 + 12 = 20. The 100 bytes after it
    // make the stream long enough, so only the parent's bound can catch this.
    reading in(chunk("PRNT", hex("43 48 4C 44 00 00 00 64") + bytes(12, 0)) + bytes(100, 0));
    iff_chunk_reader parent = in.root().open();
    EXPECT_EQ(error_text<exceptions::any_error>([&] { parent.open(); }),
              "Attempted to read past end of IFF chunk \"PRNT\"");
}

TEST(iff_reader, the_outermost_level_reports_a_truncated_stream_as_end_of_file) {
    reading header(hex("43 4F 46"));
    EXPECT_THROW(header.root().open(), vyre::eof_reached);
    // The header is complete, but only 2 of its 4 body bytes exist; open() already reports that,
    // before anything is read from the body.
    reading body(hex("43 4F 46 31 00 00 00 04 3F 80"));
    EXPECT_THROW(body.root().open(), vyre::eof_reached);
}

TEST(iff_reader, nesting_deeper_than_the_limit_is_refused) {
    bytes tree = chunk("COF1", f32(1.0f));
    for (int i = 0; i < 300; ++i) tree = chunk("NEST", tree);
    reading in(tree);
    // A std::function, so that the lambda can call itself. It has no end condition: the exception
    // for the depth limit is what stops it, and running out of chunks at COF1 would not produce
    // the expected text.
    std::function<void(iff_chunk_reader&)> descend = [&](iff_chunk_reader& r) {
        iff_chunk_reader child = r.open();
        descend(child);
    };
    EXPECT_THAT(error_text<scenestore_exception>([&] { descend(in.root()); }),
                HasSubstr("IFF chunks nested too deeply in IFF chunk \"NEST\""));
}

TEST(iff_writer, sizes_are_patched_and_odd_bodies_padded) {
    writing out;
    iff_chunk_writer outer = out.root().begin(chunk_id("OUTR"));
    iff_chunk_writer inner = outer.begin(chunk_id("INNR"));
    inner.write_bytes("\x01\x02\x03\x04\x05", 5);
    // Must come before the next write to outer, as both write at the same stream position.
    inner.end_chunk();
    outer.write_f32(-2.0f);
    outer.end_chunk();
    // The outer size 0x12 is 18: 8 for the inner header, 5 for its body, 1 for its pad and 4 for
    // the float. The inner size stays 5, without the pad.
    EXPECT_EQ(out.written(), hex("4F 55 54 52 00 00 00 12  49 4E 4E 52 00 00 00 05 01 02 03 04 05 00"
                                 "  C0 00 00 00"));
}

// Positions only: lets a test reach sizes of 2^32 without writing them.
class position_stream : public random_access_output_stream {
public:
    // Drops the data and only advances the position.
    void write(const void*, std::size_t size) override { m_position += size; }
    void flush() override {}
    std::shared_ptr<const exceptions::context> error_context() const override { return nullptr; }
    void seek(std::uint64_t position) override { m_position = position; }
    std::uint64_t tell() override { return m_position; }
    std::uint64_t size() override { return m_position; }

private:
    std::uint64_t m_position = 0;
};

TEST(iff_writer, a_body_of_four_gigabytes_is_refused_not_truncated) {
    position_stream stream;
    data_output_stream data(stream, byte_order::big);
    iff_chunk_writer root(data, stream);
    iff_chunk_writer big = root.begin(chunk_id("HUGE"));
    // The 8 skips the header, which leaves a body of 2^32 bytes, one more than a 32-bit size can
    // express; cut to 32 bits it would read 0.
    stream.seek(8 + (std::uint64_t{1} << 32));
    EXPECT_THAT(error_text<scenestore_exception>([&] { big.end_chunk(); }),
                HasSubstr("IFF chunk \"HUGE\" too large (4294967296 bytes)"));
    iff_chunk_writer largest = root.begin(chunk_id("LAST"));
    // Adds the largest size that fits, relative to the current position because the refused chunk
    // has left the stream far from the start.
    stream.seek(stream.tell() + 0xFFFFFFFFu);
    EXPECT_NO_THROW(largest.end_chunk());
}

TEST(float_conversion, saturates_instead_of_overflowing) {
    // NaN has no nearest integer and is mapped to 0; a plain cast of it, or of a value out of
    // range, is undefined behaviour in C++.
    EXPECT_EQ(saturating_trunc_i64(NAN), 0);
    EXPECT_EQ(saturating_trunc_i64(INFINITY), INT64_MAX);
    EXPECT_EQ(saturating_trunc_i64(-INFINITY), INT64_MIN);
    // The limit 2^63 is about 9.223e18, so this value lies just above it.
    EXPECT_EQ(saturating_trunc_i64(9.3e18f), INT64_MAX);
    EXPECT_EQ(saturating_trunc_i64(-9.3e18f), INT64_MIN);
    // Truncates towards zero; rounding down would give -3.
    EXPECT_EQ(saturating_trunc_i64(-2.75f), -2);
    EXPECT_EQ(saturating_trunc_i64(2.75f), 2);
    // Exactly -2^63, which a float can hold and which still fits, so it is converted without being
    // clamped.
    EXPECT_EQ(saturating_trunc_i64(-9223372036854775808.0f), INT64_MIN);
}

} // namespace
} // namespace vyre::scenestore
