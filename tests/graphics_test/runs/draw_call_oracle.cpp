/*
 * Judges a finished run by its result text. parse_result turns the XML into numbers and samples,
 * throwing when an element it requires is absent; check_result compares them with what the data
 * set and the expected run call for, and returns the first mismatch as a sentence, or an empty
 * string. The draw calls of a frame are computed from the group sizes, and the samples are matched
 * against that schedule to find the last frame drawn, on which the checks of the final values
 * rest.
 */
#include "tests/graphics_test/runs/draw_call_oracle.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace graphics_test::testing {
namespace {

pugi::xml_node required(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node found = parent.child(name);
    if (!found) throw std::runtime_error(std::string("the result has no <") + name + ">");
    return found;
}

std::string text_of(const pugi::xml_node& node) {
    std::string text = node.child_value();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

template <typename... Parts>
std::string say(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

// The frame whose advance ends the run by the stage length or the cap (the last drawn
// frame is the one before it); 0 when the first update ends it. The clock's time after
// the advance from frame f is f x (1/30), in f32 as the clock computes it.
int ending_frame(const ci_data_set& data, const expected_run& expected) {
    // The stage length counts thirtieths of a second. With 30, end is 1.0f; at frame 31 the time
    // is 30 x step, which rounds to exactly 1.0f and isn't past the end, so frame 32 is returned
    // and 31 frames are drawn. Multiplied in double, the same step would give slightly more than 1
    // and end the run a frame early.
    const float step = 1.0f / 30.0f;
    const float end = static_cast<float>(expected.stage_length) / 30.0f;
    for (int frame = 0;; ++frame) {
        const float time = frame == 0 ? 0.0f : static_cast<float>(frame - 1) * step;
        if (time > end) return frame;
        // Looks one frame ahead, and a count equal to the cap still passes. If frame 200 is the
        // first above the cap, 199 is returned and 198 is the last drawn. A cap of 0 means none.
        if (expected.draw_call_cap > 0 && expected.draw_call_cap < draw_calls_of_frame(data, frame + 1)) return frame;
    }
}


// Seconds since midnight; samples of one run never cross a day here.
double seconds_of(const std::string& timestamp) {
    // Cuts by position, so the stamp must have the form is_timestamp tests:
    // "2026-12-31T08:00:00.000001" gives 28800.000001.
    return std::stod(timestamp.substr(11, 2)) * 3600 + std::stod(timestamp.substr(14, 2)) * 60 +
           std::stod(timestamp.substr(17));
}

std::string check_timestamps(const parsed_result& result) {
    for (std::size_t k = 0; k < result.samples.size(); ++k) {
        const std::string& stamp = result.samples[k].timestamp;
        if (!is_timestamp(stamp)) return say("sample ", k, " has the time stamp ", stamp);
        // Fixed-width digits with the largest unit first make text order the same as time order.
        // Equal stamps are allowed.
        if (k > 0 && stamp < result.samples[k - 1].timestamp) return say("sample ", k, " goes back in time");
    }
    return "";
}

// Where the samples leave the run: the last frame drawn, and whether its sample was kept.
struct replay {
    std::string error;
    int last_drawn_frame = 0;
    bool last_frame_sampled = false;
};

// Without a cap the first sample past the first second whose rate is below 30 starts the
// final phase: its frame is drawn from then on, for at least 3 s.
std::string check_low_rate_end(const ci_data_set& data, const parsed_result& result, std::size_t latch, int frame) {
    for (std::size_t k = latch; k < result.samples.size(); ++k) {
        if (result.samples[k].draw_calls != draw_calls_of_frame(data, frame)) {
            return say("sample ", k, " after the final phase began at sample ", latch, " draws ",
                       result.samples[k].draw_calls);
        }
    }
    const double span = seconds_of(result.samples.back().timestamp) - seconds_of(result.samples[latch].timestamp);
    // Allows 0.1 s less than the full time. If the latch is the last sample, the span is 0 and the
    // check fails.
    if (span < 3.0 - 0.1) return say("the final phase lasted ", span, " s");
    return "";
}

// Sample k shows frame k + 1, except that a frame drawn within 33 us of the last kept sample
// leaves none (a software device draws that fast). So each sample is matched to the first
// later frame with its draw calls: the counts never fall along the schedule.
replay replay_schedule(const ci_data_set& data, const expected_run& expected, const parsed_result& result) {
    replay out;
    const int last = expected_sample_count(data, expected);
    out.last_drawn_frame = last;
    int frame = 0;
    for (std::size_t k = 0; k < result.samples.size(); ++k) {
        const result_sample& sample = result.samples[k];
        if (frame >= last) {
            out.error = say(result.samples.size(), " samples, but the run draws ", last, " frames");
            return out;
        }
        const int next = frame + 1;
        // Moves on at least one frame per sample, then passes frames with too few draw calls. If
        // frames 20 to 40 go from 100 to 120 calls at 40, a sample of 120 after one matched to
        // frame 25 is matched to frame 40.
        frame = next;
        while (frame < last && draw_calls_of_frame(data, frame) < sample.draw_calls) ++frame;
        if (draw_calls_of_frame(data, frame) != sample.draw_calls) {
            out.error = say("sample ", k, " draws ", sample.draw_calls, " instead of ", draw_calls_of_frame(data, next));
            return out;
        }
        // The negated comparison makes a NaN rate count as low too. Low rates in the first 30
        // frames don't start the final phase.
        if (expected.draw_call_cap == 0 && frame > 30 && !(sample.fps >= 30.0f)) {
            out.error = check_low_rate_end(data, result, k, frame);
            out.last_drawn_frame = frame;
            out.last_frame_sampled = true;
            return out;
        }
    }
    if (last > 0 && result.samples.empty()) out.error = say("no samples of ", last, " frames");
    // Among frames of equal counts the earliest are matched, so a sample missing from the last
    // such stretch leaves frame short of last, and check_values then doesn't compare the final
    // rate.
    out.last_frame_sampled = frame == last;
    return out;
}

std::string check_values(const ci_data_set& data, const expected_run& expected, const parsed_result& result,
                         const replay& run) {
    const int last_calls = run.last_drawn_frame == 0 ? 0 : draw_calls_of_frame(data, run.last_drawn_frame);
    if (result.draw_calls_per_frame != last_calls) {
        return say("DrawcallsPerFrame ", result.draw_calls_per_frame, " instead of ", last_calls);
    }
    const bool known_fps = run.last_frame_sampled || run.last_drawn_frame == 0;
    const float last_fps = result.samples.empty() ? 0.0f : result.samples.back().fps;
    // Exact equality can hold because widening a float loses nothing: 59.9900017 reads back as the
    // float whose double is 59.990001678466797.
    if (known_fps && result.final_fps != static_cast<double>(last_fps)) {
        return say("FinalFps ", result.final_fps, " instead of the last sample's ", last_fps);
    }
    // Also exact, so the product must come from the same two values in double, as in 3000 x
    // 59.990001678466797 = 179970.00503540039.
    if (result.draw_calls_per_second != result.draw_calls_per_frame * result.final_fps) {
        return say("DrawcallsPerSecond ", result.draw_calls_per_second, " is not DrawcallsPerFrame x FinalFps");
    }
    if (result.per_second_name != "PimberloDrawcallsPerSecond" || result.per_frame_name != "PimberloDrawcallsPerFrame" ||
        result.final_fps_name != "PimberloFinalFps") {
        return say("result names ", result.per_second_name, ", ", result.per_frame_name, ", ", result.final_fps_name);
    }
    if (result.has_vulkan_block != expected.vulkan) {
        return expected.vulkan ? "the Vulkan elements are missing" : "a run off Vulkan has the Vulkan elements";
    }
    return "";
}

} // namespace

bool is_timestamp(const std::string& text) {
    // A d stands for a digit and every other character for itself. The shape is tested, not the
    // range of the numbers.
    const std::string form = "dddd-dd-ddTdd:dd:dd.dddddd";
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == 'd' ? !digit : text[i] != form[i]) return false;
    }
    return true;
}

parsed_result parse_result(const std::string& xml) {
    pugi::xml_document document;
    if (!document.load_string(xml.c_str())) throw std::runtime_error("the result does not parse: " + xml.substr(0, 200));
    const pugi::xml_node top = required(document, "workload_result");
    parsed_result result;
    const pugi::xml_node primary = required(top, "primary_result");
    result.per_second_name = primary.attribute("result_type").value();
    result.draw_calls_per_second = std::stod(text_of(primary));
    // strtof yields 0 for text that isn't a number, where the stod and stoi calls throw.
    result.time_deviation = std::strtof(required(top, "time_deviation").child_value(), nullptr);
    for (const pugi::xml_node secondary : required(top, "secondary_results").children("secondary_result")) {
        const std::string type = secondary.attribute("result_type").value();
        // Any other type is taken as the final rate here; check_values compares the names later.
        if (type.find("DrawcallsPerFrame") != std::string::npos) {
            result.per_frame_name = type;
            result.draw_calls_per_frame = std::stoi(text_of(secondary));
        } else {
            result.final_fps_name = type;
            result.final_fps = std::stod(text_of(secondary));
        }
    }
    // The vendor element alone marks a Vulkan result; the second element is then required.
    if (const pugi::xml_node vendor = top.child("vendor")) {
        result.has_vulkan_block = true;
        result.vendor = vendor.child_value();
        result.used_secondary_command_buffers = required(top, "used_secondary_command_buffers").child_value();
    }
    for (const pugi::xml_node sample : required(top, "monitoring_data").children("sample")) {
        result.samples.push_back({required(sample, "timestamp").child_value(),
                                  std::strtof(required(sample, "fps").child_value(), nullptr),
                                  std::stoi(required(sample, "drawcalls").child_value())});
    }
    return result;
}

int draw_calls_of_frame(const ci_data_set& data, int frame) {
    // A level lasts 320 frames, in 16 steps of 20. Frame 50 has level 1 and sub_step 2, so with
    // groups of 100 and 40, group 0 counts whole and group 1 adds 40 x 2 / 16 = 5. With 3 lights
    // that makes (3 + 2) x 105 = 525 draw calls.
    const int sub_step = (frame / 20) % 16;
    const int level = frame / 320 + 1;
    int items = 0;
    for (int group = 0; group < static_cast<int>(data.group_greebles.size()); ++group) {
        if (group < level) {
            items += data.group_greebles[std::size_t(group)];
        } else if (group == level) {
            // Multiplied before the integer division, since sub_step / 16 alone would be 0.
            items += data.group_greebles[std::size_t(group)] * sub_step / 16;
        }
    }
    return (data.light_count + 2) * items;
}

int expected_sample_count(const ci_data_set& data, const expected_run& expected) {
    const int ending = ending_frame(data, expected);
    return ending == 0 ? 0 : ending - 1;
}

std::string check_result(const ci_data_set& data, const expected_run& expected, const parsed_result& result) {
    // Comes first because the replay may cut times out of the stamps by position.
    if (std::string error = check_timestamps(result); !error.empty()) return error;
    const replay run = replay_schedule(data, expected, result);
    if (!run.error.empty()) return run.error;
    return check_values(data, expected, result, run);
}

} // namespace graphics_test::testing
