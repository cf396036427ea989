/*
 * Loads timeline documents from a scratch file and checks the resulting sequences, their marks in
 * milliseconds, the log lines and the error texts. Small helpers assemble a document from blocks
 * and keys, and the fixture writes it to disk and passes it to the loader with a registry holding
 * a symbol table. Frames of the source scene are converted to playback time through a scale that
 * may ramp at either end of a block. Later blocks start where the previous one ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/player/timeline.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace vyre::graphics::player {
namespace {

// One block of scene "s", camera "C", with the given keys.
std::string block(const std::string& keys) {
    // The given keys must end with a newline, since the closing brace is appended directly after
    // them.
    return "    scene_sequence {\n"
           "        scene s.vscs\n"
           "        camera C\n" +
           keys + "    }\n";
}

std::string document(const std::string& blocks) {
    return "timeline_sequence {\n    fps 30\n" + blocks + "}\n";
}

class timeline_file : public ::testing::Test {
protected:
    timeline_file() { registry.set(&symbols); }

    std::wstring write(const std::string& text) {
        // Every document goes to this one name, so file() gives the path expected in the error
        // text of any load.
        scratch.write("timeline.txt", text);
        return (scratch / "timeline.txt").wstring();
    }
    timeline load(const std::string& text) { return timeline(write(text), registry); }
    std::string file() const { return (scratch / "timeline.txt").string(); }

    // The whole error text of loading the document; empty when it loads.
    std::string error_of(const std::string& text) {
        // Only contextual errors become text; another exception type escapes and fails the test.
        // In the error table an unexpected success also fails, as the empty string cannot match.
        try {
            load(text);
        } catch (const exceptions::contextual_exception& error) {
            return error.what();
        }
        return "";
    }

    symbol_table symbols;
    globals registry;
    vyre::testing::scratch_dir scratch;
};

struct marks_case {
    const char* name;
    std::string keys;
    double start, smooth_in_end, smooth_out_start, end;
    std::uint64_t frames;
    std::string log_line;
};

// At 30 fps 300 frames are 10000 ms, and scale 2 halves that. A ramp over 30 frames covers 1000
// scene ms while the scale climbs from 0.5 to 1, which takes about 2 ln 2 s or 1386.29 ms of
// playback. The other 9000 ms follow at scale 1, giving 10386.29 ms. Frame counts round to the
// nearest: 311.59 becomes 312 and 323.18 becomes 323.
TEST_F(timeline_file, blocks_give_the_tabled_marks_frames_and_log_lines) {
    const std::string d300 = "        duration_in_frames 300\n";
    const std::string in30 = "        timeline_scale_smooth_in_frames 30\n"
                             "        timeline_scale_smooth_in_from_scale 0.5\n";
    const std::string out30 = "        timeline_scale_smooth_out_frames 30\n"
                              "        timeline_scale_smooth_out_to_scale 0.5\n";
    const std::vector<marks_case> cases = {
        {"plain", d300, 0, 0, 10000, 10000, 300,
         "C: smooth_in: 0 middle: 10000 smooth_out: 0 (in ms)"},
        {"scale 2", d300 + "        timeline_scale 2\n", 0, 0, 5000, 5000, 150,
         "C: smooth_in: 0 middle: 5000 smooth_out: 0 (in ms)"},
        {"smooth in", d300 + in30, 0, 1386.2942986199039, 10386.294298619903,
         10386.294298619903, 312,
         "C: smooth_in: 1386.2942986199039 middle: 9000 smooth_out: 0 (in ms)"},
        {"smooth in and out", d300 + in30 + out30, 0, 1386.2942986199039, 9386.294298619903,
         10772.588597239808, 323,
         "C: smooth_in: 1386.2942986199039 middle: 7999.9999999999991 smooth_out: "
         "1386.294298619905 (in ms)"},
    };
    for (const marks_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the load and anew for each case, so it holds just the line that this load
        // writes.
        graphics::testing::log_capture log;
        const timeline loaded = load(document(block(c.keys)));
        ASSERT_EQ(loaded.sequences().size(), 1u);
        const scene_sequence& sequence = loaded.sequences()[0];
        EXPECT_EQ(sequence.start_ms(), c.start);
        EXPECT_EQ(sequence.smooth_in_end_ms(), c.smooth_in_end);
        EXPECT_EQ(sequence.smooth_out_start_ms(), c.smooth_out_start);
        EXPECT_EQ(sequence.end_ms(), c.end);
        EXPECT_EQ(sequence.frame_count(), c.frames);
        EXPECT_EQ(loaded.total_frames(), c.frames);
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.log_line});
    }
}

// Scene marks count source time and the others playback time: the ramp ends at scene millisecond
// 1000 but at 1386.29 in playback. The last ramp entry is therefore the same value as the end of
// the smooth-in.
TEST_F(timeline_file, a_smooth_in_ramp_has_one_entry_per_scene_millisecond) {
    const timeline loaded = load(document(block("        duration_in_frames 300\n"
                                                "        timeline_scale_smooth_in_frames 30\n"
                                                "        timeline_scale_smooth_in_from_scale 0.5\n")));
    const scene_sequence& sequence = loaded.sequences()[0];
    ASSERT_EQ(sequence.ramp_in().size(), 1000u);
    // Summed per millisecond, not 2 ln 2 s exactly.
    EXPECT_EQ(sequence.ramp_in().back(), 1386.2942986199039);
    EXPECT_TRUE(sequence.ramp_out().empty());
    EXPECT_EQ(sequence.scene_start_ms(), 0.0);
    EXPECT_EQ(sequence.scene_smooth_in_end_ms(), 1000.0);
    EXPECT_EQ(sequence.scene_smooth_out_start_ms(), 10000.0);
    EXPECT_EQ(sequence.scene_end_ms(), 10000.0);
}

// Without ramps the smooth-in end coincides with the start and the smooth-out start with the end.
// The unknown key between the blocks is skipped without an error, and interning "C" again must
// return the symbol the loader stored.
TEST_F(timeline_file, blocks_follow_each_other_and_intern_their_cameras) {
    const timeline loaded =
        load(document(block("        duration_in_frames 300\n") +
                      "    other_key 1\n" + block("        duration_in_frames 300\n")));
    ASSERT_EQ(loaded.sequences().size(), 2u);
    const scene_sequence& second = loaded.sequences()[1];
    EXPECT_EQ(second.start_ms(), 10000.0);
    EXPECT_EQ(second.smooth_in_end_ms(), 10000.0);
    EXPECT_EQ(second.smooth_out_start_ms(), 20000.0);
    EXPECT_EQ(second.end_ms(), 20000.0);
    EXPECT_EQ(loaded.total_frames(), 600u);
    EXPECT_EQ(loaded.fps(), 30.0);
    EXPECT_EQ(second.scene(), "s.vscs");
    EXPECT_EQ(second.camera_symbol(), symbols.intern("C"));
    EXPECT_FALSE(loaded.empty());
}

// Addresses are compared, so the lookup has to return the stored sequence and not a copy. A block
// covers its first frame but not the one after its last: frame 299 is in the first block and 300
// in the second. Frames past the end stay with the last block.
TEST_F(timeline_file, the_block_of_a_frame_is_the_one_covering_it_else_the_last) {
    const timeline one = load(document(block("        duration_in_frames 9000\n")));
    EXPECT_EQ(&one.sequence_at_frame(0), &one.sequences()[0]);
    EXPECT_EQ(&one.sequence_at_frame(10000), &one.sequences()[0]);

    const timeline two = load(document(block("        duration_in_frames 300\n") +
                                       block("        duration_in_frames 300\n")));
    EXPECT_EQ(&two.sequence_at_frame(299), &two.sequences()[0]);
    EXPECT_EQ(&two.sequence_at_frame(300), &two.sequences()[1]);
    EXPECT_EQ(&two.sequence_at_frame(10000), &two.sequences()[1]);
}

// An empty timeline is valid to load; the error comes only when a frame is looked up, since there
// is no last block to fall back on.
TEST_F(timeline_file, a_timeline_without_blocks_reads_but_has_no_frame) {
    const timeline empty = load(document(""));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.total_frames(), 0u);
    try {
        empty.sequence_at_frame(0);
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "No scene sequence found for current frame");
    }
}

struct error_case {
    const char* name;
    std::string text;
    // The expected what() after "<file>(<line>): ".
    int line;
    std::string message;
};

// A key that is absent is reported at the line that opens its block, a bad value at its own line,
// and a conflict between several keys at the block again. The whole text is compared, including
// the trailing separator of the duration error.
TEST_F(timeline_file, bad_timelines_fail_with_the_file_and_line_of_the_failing_node) {
    const std::string duration_error =
        "File: player\\scene_sequence\nLine: 76\n"
        "Function: vyre::graphics::player::scene_sequence::scene_sequence\n\n"
        "Expression: duration_in_frames > 0: "
        "\"duration_in_frames\" greater than zero must be defined in \"scene_sequence\".: ";
    const std::string d300 = "        duration_in_frames 300\n";
    // Several rows sit just past a limit. Ramps of 200 + 101 frames exceed a block of 300 by one,
    // and 300001 frames at 30 fps are 10000033 ms, over the limit of 10000000. The scale 1e-320 is
    // positive and passes its own check, but dividing 10000 ms by it overflows to infinity, so the
    // block is refused. A ramp scale is checked even when no ramp length is given, and
    // duration_in_seconds is parsed even beside a frame count.
    const std::vector<error_case> cases = {
        {"no timeline_sequence", "other {\n    fps 30\n}\n", 1,
         "Key \"timeline_sequence\" not found in this block"},
        {"no fps", "timeline_sequence {\n    x 1\n}\n", 1, "Key \"fps\" not found in this block"},
        {"zero fps", "timeline_sequence {\n    fps 0\n}\n", 2,
         "\"fps\" must be a finite number greater than zero in \"timeline_sequence\"."},
        {"no scene", "timeline_sequence {\n    fps 30\n    scene_sequence {\n"
                     "        camera C\n    }\n}\n",
         3, "Key \"scene\" not found in this block"},
        {"no camera", "timeline_sequence {\n    fps 30\n    scene_sequence {\n"
                      "        scene s\n        duration_in_frames 3\n    }\n}\n",
         3, "Key \"camera\" not found in this block"},
        {"duration 0", document(block("        duration_in_frames 0\n")), 3, duration_error},
        {"duration missing", document(block("")), 3, duration_error},
        {"negative duration", document(block("        duration_in_frames -5\n")), 6,
         "Invalid size value \"-5\""},
        {"duration above int", document(block("        duration_in_frames 3000000000\n")), 6,
         "Invalid integer value \"3000000000\""},
        {"seconds not a number", document(block(d300 + "        duration_in_seconds abc\n")), 7,
         "Invalid double value \"abc\""},
        {"scale 0", document(block(d300 + "        timeline_scale 0\n")), 7,
         "\"timeline_scale\" must be a finite number greater than zero in \"scene_sequence\"."},
        {"negative scale", document(block(d300 + "        timeline_scale -1\n")), 7,
         "\"timeline_scale\" must be a finite number greater than zero in \"scene_sequence\"."},
        {"ramp to a negative scale",
         document(block(d300 + "        timeline_scale_smooth_in_frames 30\n"
                               "        timeline_scale_smooth_out_to_scale -1\n")),
         8,
         "\"timeline_scale_smooth_out_to_scale\" must be a finite number greater than zero in "
         "\"scene_sequence\"."},
        {"ramp from zero", document(block(d300 + "        timeline_scale_smooth_in_from_scale 0\n")),
         7,
         "\"timeline_scale_smooth_in_from_scale\" must be a finite number greater than zero in "
         "\"scene_sequence\"."},
        {"negative ramp", document(block(d300 + "        timeline_scale_smooth_out_frames -1\n")),
         7,
         "\"timeline_scale_smooth_out_frames\" must be a finite number of at least zero in "
         "\"scene_sequence\"."},
        {"ramps longer than the block",
         document(block(d300 + "        timeline_scale_smooth_in_frames 200\n"
                               "        timeline_scale_smooth_out_frames 101\n")),
         3,
         "The smooth-in and smooth-out ramps are longer than the block "
         "(\"duration_in_frames\" / \"timeline_scale\") in \"scene_sequence\"."},
        {"a huge ramp",
         document(block("        duration_in_frames 2000000000\n"
                        "        timeline_scale_smooth_in_frames 300001\n")),
         7, "\"timeline_scale_smooth_in_frames\" makes a ramp of more than 10000000 scene "
            "milliseconds."},
        {"an endless block",
         document(block(d300 + "        timeline_scale 1e-320\n")), 3,
         "The block is too long for the timeline in \"scene_sequence\"."},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.text), file() + "(" + std::to_string(c.line) + "): " + c.message);
    }
}

// The table above receives this error through a handler for contextual_exception. Here the same
// document must also match graphics_error, so that callers catching either type see it.
TEST_F(timeline_file, the_duration_error_is_a_graphics_error) {
    EXPECT_THROW(load(document(block(""))), graphics_error);
}

TEST_F(timeline_file, a_missing_file_is_named) {
    try {
        timeline((scratch / "missing.txt").wstring(), registry);
        FAIL() << "no error";
    } catch (const exceptions::contextual_exception& error) {
        // Only the file name is required, because the rest of the text is not fixed by this test.
        EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace vyre::graphics::player
