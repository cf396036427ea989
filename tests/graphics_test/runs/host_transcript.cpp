/*
 * Drives the program through one command session and judges the transcript it leaves. The commands
 * up to "work" go out first and their replies are read, then the caller's hook runs, and only then
 * are the results and the shutdown asked for. The 701 lines become the result text, which the
 * caller parses and hands back to the check together with the session. The check starts with the
 * number of lines, because its later steps index by position, and ends by formatting the parsed
 * values again and comparing the text.
 */
#include "tests/graphics_test/runs/host_transcript.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "graphics_test/result_text.h"
#include "tests/engine/ui/child_process.h"

namespace graphics_test::testing {
namespace {

// A final line feed adds no empty line: "a\nb\n" gives two lines and an empty text none, so the
// size is the number of replies.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Commands are separated by line feeds, so a document sent as one command's argument must not
// contain any.
std::string one_line(std::string document) {
    for (char& c : document) {
        if (c == '\n') c = ' ';
    }
    return document;
}

// The first eight replies, up to "301 WorkOK", are the ones run_host_session reads before its
// hook; "700 ResultBegin" already answers "results".
const std::vector<std::string> before_results{"1 Ready",         "900 SettingsOK", "100 SingleInitBegin",
                                              "101 SingleInitOK", "200 InitBegin",  "201 InitOK",
                                              "300 WorkBegin",   "301 WorkOK",     "700 ResultBegin"};
const std::vector<std::string> after_results{"702 ResultEnd", "400 DeinitBegin", "401 DeinitOK", "1000 Bye"};

// "    <sample><timestamp>T</timestamp><fps>F</fps><drawcalls>N</drawcalls></sample>".
bool is_sample_line(const std::string& line) {
    const std::string open = "    <sample><timestamp>";
    const std::string middle = "</timestamp><fps>";
    const std::string after_fps = "</fps><drawcalls>";
    const std::string close = "</drawcalls></sample>";
    // The length test comes before the compare because line.size() - close.size() would wrap
    // around for a shorter line.
    if (line.rfind(open, 0) != 0 || line.size() < open.size() + close.size() ||
        line.compare(line.size() - close.size(), close.size(), close) != 0) {
        return false;
    }
    const auto stamp_end = line.find(middle);
    const auto fps_end = line.find(after_fps);
    if (stamp_end == std::string::npos || fps_end == std::string::npos || fps_end < stamp_end) return false;
    // What is left between the opening drawcalls tag and the closing tags, such as "2880". The
    // frame rate only has to be non-empty.
    const std::string calls = line.substr(fps_end + after_fps.size(), line.size() - close.size() - fps_end - after_fps.size());
    return is_timestamp(line.substr(open.size(), stamp_end - open.size())) && fps_end > stamp_end + middle.size() &&
           !calls.empty() && calls.find_first_not_of("-0123456789") == std::string::npos;
}

// What the program formats from the values it reported, around its own monitoring text.
std::string reformatted(const host_session& session, const parsed_result& result, bool vulkan) {
    const std::string& text = session.result_text;
    const auto begin = text.find("<monitoring_data>");
    const auto end = text.find("</workload_result>");
    // This part is copied from the session, so it always matches itself and the comparison tests
    // only the text around it. If either tag is missing, nothing is copied.
    const std::string monitoring =
        begin == std::string::npos || end == std::string::npos ? "" : text.substr(begin, end - begin);
    std::optional<vulkan_result> extra;
    if (vulkan) extra = vulkan_result{result.vendor, result.used_secondary_command_buffers == "1"};
    return format_result(result_names_of("Pimberlo"),
                         result_values{result.draw_calls_per_frame, result.final_fps, result.time_deviation}, extra,
                         monitoring);
}

} // namespace

host_session run_host_session(const run_root& root, const setting_list& settings,
                              const std::vector<std::string>& environment, const std::function<void()>& after_work) {
    vyre::ui::testing::child_process child(VYRE_GRAPHICS_TEST_PROGRAM, {}, root.working().string(), environment);
    child.set_time_limit(run_time_limit_ms);
    child.send("settings_begin\nsettings_more " + one_line(settings_document(settings)) +
               "\nsettings_end\nsingleinit\ninit\nwork\n");
    // Up to the answer to "work": the ready line, the settings reply, two lines per command.
    std::string output = child.read_lines(8);
    // A default-constructed hook converts to false and is skipped. The remaining commands wait
    // until it returns, so the program has not yet been told to exit.
    if (after_work) after_work();
    child.send("results\ndeinit\nexit\n");
    child.close_input();
    auto rest = child.read_both();
    host_session session;
    // Both halves of the output are joined so that the transcript starts at the ready line. The
    // wait comes after the streams have been read to their end.
    session.outcome = {child.wait(), output + rest.output, std::move(rest.errors)};
    session.lines = split_lines(session.outcome.output);
    std::string joined;
    for (const std::string& line : session.lines) {
        // Only the four characters of "701 " are cut, so the indentation survives: "701 <a>" and
        // "701   <b>" become "<a>", a line feed and "  <b>", with no line feed at the end.
        if (line.rfind("701 ", 0) == 0) joined += (joined.empty() ? "" : "\n") + line.substr(4);
    }
    session.result_text = joined;
    return session;
}

void save_screenshot(const std::string& file) {
    if (!std::filesystem::exists("/usr/bin/xwd")) return;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::string command = "/usr/bin/xwd -root -silent -out '" + file + "'";
    // The command's status is ignored, so a failed capture does not fail the test that asked for
    // it.
    [[maybe_unused]] const int status = std::system(command.c_str());
}

std::string check_host_session(const host_session& session, const parsed_result& result, bool vulkan) {
    // A Vulkan result has two more fixed lines. Without them, 961 samples make 9 + 10 + 961 + 4 =
    // 984 replies.
    const std::size_t fixed = vulkan ? 12 : 10;
    const std::size_t expected = before_results.size() + fixed + result.samples.size() + after_results.size();
    if (session.lines.size() != expected) {
        return std::to_string(session.lines.size()) + " reply lines instead of " + std::to_string(expected);
    }
    for (std::size_t i = 0; i < before_results.size(); ++i) {
        if (session.lines[i] != before_results[i]) return "reply " + std::to_string(i) + ": " + session.lines[i];
    }
    for (std::size_t i = 0; i < after_results.size(); ++i) {
        const std::string& line = session.lines[expected - after_results.size() + i];
        if (line != after_results[i]) return "closing reply: " + line;
    }
    // Two of the fixed lines follow the samples, so the first sample is at index 9 + 10 - 2 = 17,
    // or 19 for Vulkan.
    const std::size_t first_sample = before_results.size() + fixed - 2;
    for (std::size_t k = 0; k < result.samples.size(); ++k) {
        const std::string& line = session.lines[first_sample + k];
        if (!is_sample_line(line.substr(4))) return "sample line: " + line;
    }
    if (session.result_text != reformatted(session, result, vulkan)) {
        return "the result text differs from its own values' format:\n" + session.result_text.substr(0, 1200);
    }
    return "";
}

} // namespace graphics_test::testing
