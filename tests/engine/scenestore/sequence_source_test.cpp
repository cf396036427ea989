/*
 * Feeds hand-built chunk bytes to the sampled and bezier sequence sources and checks what they
 * then hold, write and evaluate to. Bytes enter by two routes: read_into opens the chunk and calls
 * the source's own read, while in.source() first picks the source type from the chunk id. Errors
 * on the second route start with the path of the open chunks, so the expected texts depend on the
 * route taken.
 */
#include "engine/scenestore/sample_sequence_value_source.h"

#include <cmath>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/io_errors.h"
#include "engine/scenestore/cubic_bezier_sequence_value_source.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/source_cast.h"
#include "tests/engine/scenestore/chunk_bytes.h"

namespace vyre::scenestore {
namespace {

using namespace testing;
using source_ptr = std::shared_ptr<animatable_value_source_base>;

bytes sample(float t, float v) { return f32(t) + f32(v); }

// Reads the body of `chunk` into `source`, as the framing would.
void read_into(animatable_value_source_base& source, const bytes& data, read_context* context = nullptr) {
    reading in(data);
    iff_chunk_reader body = in.root().open();
    source.read(body, context ? *context : in.context());
}

TEST(sequence_reading, the_first_sample_at_a_time_wins) {
    non_uniform_sample_sequence_value_source<float> s;
    // The first arrival for a time stays: 1 comes with 10 and then 20, and 10 is kept. -0.0f
    // compares equal to 0.0f, so its 7 loses to the 5 already there.
    read_into(s, chunk("NSF1", chunk("SAMP", sample(1, 10) + sample(0, 5) + sample(1, 20) +
                                                 sample(-0.0f, 7))));
    EXPECT_EQ(s.samples(), (std::map<float, float>{{0.0f, 5.0f}, {1.0f, 10.0f}}));
    EXPECT_EQ(s.range().first_time, 0.0f);
    EXPECT_EQ(s.range().last_value, 10.0f);
}

TEST(sequence_reading, a_later_samp_replaces_an_earlier_one) {
    non_uniform_sample_sequence_value_source<float> s;
    // The second SAMP replaces the map instead of merging into it, so times 0 and 1 disappear,
    // while the mode from EXPM survives and the unknown JUNK is skipped.
    read_into(s, chunk("NSF1", chunk("SAMP", sample(0, 1) + sample(1, 2)) + chunk("EXPM", u32(2)) +
                                   chunk("JUNK", hex("01 02")) + chunk("SAMP", sample(5, 9))));
    EXPECT_EQ(s.samples(), (std::map<float, float>{{5.0f, 9.0f}}));
    EXPECT_EQ(s.range().last_time, 6.0f) << "one sample: t + 1";
    EXPECT_EQ(s.mode(), 2);
}

TEST(sequence_reading, a_failing_samp_leaves_the_previous_samples) {
    non_uniform_sample_sequence_value_source<int> s;
    s.set_samples({{0.0f, 1}, {2.0f, 3}});
    // The last value is cut off by the chunk end.
    EXPECT_EQ(error_text<exceptions::any_error>([&] {
                  // The pair (0, 4) is complete and would overwrite (0, 1) if samples went
                  // straight into the source, so nothing may be stored before the whole SAMP has
                  // been read.
                  read_into(s, chunk("NSI1", chunk("SAMP", f32(0) + u32(4) + f32(1))));
              }),
              "Attempted to read past end of IFF chunk \"SAMP\"");
    EXPECT_EQ(s.samples(), (std::map<float, int>{{0.0f, 1}, {2.0f, 3}}));
    EXPECT_EQ(s.range().last_time, 2.0f);
}

TEST(sequence_reading, an_empty_expm_is_past_its_end) {
    reading in(chunk("NSB1", chunk("EXPM", {})));
    EXPECT_EQ(error_text<exceptions::any_error>([&] { in.source(); }),
              "IFF chunks NSB1/EXPM: Attempted to read past end of IFF chunk \"EXPM\"");
}

TEST(sequence_reading, non_finite_sample_times_are_rejected) {
    // NaN compares false with every number, which would break the ordering std::map needs for its
    // keys.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        reading in(chunk("LSF1", chunk("SAMP", sample(0, 1) + sample(bad, 2))));
        EXPECT_EQ(error_text<scenestore_exception>([&] { in.source(); }),
                  "IFF chunks LSF1/SAMP: Invalid sample time in IFF chunk \"SAMP\"");
    }
}

TEST(sequence_reading, a_value_cut_off_by_the_stream_is_end_of_file) {
    // SAMP announces eight bytes but the stream stops after five, so the stream ends before the
    // chunk does and a different exception is due.
    reading in(hex("4E 53 46 31 00 00 00 10 53 41 4D 50 00 00 00 08 3F 80 00 00 40"));
    EXPECT_THROW(in.source(), vyre::eof_reached);
}

TEST(sequence_writing, both_chunks_are_written_even_when_empty) {
    EXPECT_EQ(written(std::make_shared<non_uniform_sample_sequence_value_source<bool>>()),
              chunk("NSB1", chunk("EXPM", u32(0)) + chunk("SAMP", {})));
    auto flags = std::make_shared<non_uniform_sample_sequence_value_source<bool>>();
    // Given out of order but written by ascending time. A bool value takes one byte, so a record
    // has five.
    flags->set_samples({{0.5f, true}, {0.0f, false}});
    flags->set_mode(3);
    EXPECT_EQ(written(flags), chunk("NSB1", chunk("EXPM", u32(3)) +
                                                chunk("SAMP", f32(0) + hex("00") + f32(0.5f) + hex("01"))));
}

TEST(bezier_reading, keys_stay_in_file_order_and_replace_only_when_whole) {
    cubic_bezier_sequence_value_source<float> s;
    const bytes key_a = f32(2) + f32(1) + f32(1) + f32(-0.5f) + f32(0.5f) + f32(0) + f32(0);
    const bytes key_b = f32(0) + f32(3) + f32(4) + f32(-0.5f) + f32(0.5f) + f32(0) + f32(0);
    read_into(s, chunk("CBF1", chunk("EXPM", u32(1)) + chunk("SAMP", key_a + key_b)));
    ASSERT_EQ(s.keys().size(), 2u);
    EXPECT_EQ(s.keys()[0].time, 2.0f);
    EXPECT_EQ(s.keys()[1].out_value, 4.0f);
    // Keys are not sorted by time: the range starts at the first key in the file, time 2, although
    // the second has time 0.
    EXPECT_EQ(s.range().first_time, 2.0f);
    EXPECT_EQ(s.range().last_value, 4.0f);
    EXPECT_EQ(s.mode(), 1);
    // The second key lacks its last field.
    EXPECT_EQ(error_text<exceptions::any_error>([&] {
                  // key_b parses completely before the cut key fails; had it been stored,
                  // keys()[0].time would now be 0.
                  read_into(s, chunk("CBF1", chunk("SAMP", key_b + bytes(key_a.begin(), key_a.end() - 4))));
              }),
              "Attempted to read past end of IFF chunk \"SAMP\"");
    EXPECT_EQ(s.keys()[0].time, 2.0f);
}

TEST(bezier_reading, clones_evaluate_alike) {
    auto s = std::make_shared<cubic_bezier_sequence_value_source<float>>();
    s->set_keys({{0.0f, 0.0f, 0.0f, -1.0f / 3, 1.0f / 3, 0, 0}, {1.0f, 1.0f, 1.0f, -1.0f / 3, 1.0f / 3, 0, 0}});
    s->set_mode(2);
    const source_ptr copy(s->clone());
    // The keys span 0 to 1, so -0.75 and 3.5 also take the mode through the clone.
    for (float t : {-0.75f, 0.25f, 0.5f, 3.5f}) {
        EXPECT_EQ(source_cast<float>(copy)->value_at(t), s->value_at(t));
    }
    EXPECT_EQ(s->value_at(2.5f), 0.5f);
}

} // namespace
} // namespace vyre::scenestore
