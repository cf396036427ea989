#pragma once
// One whole host session over the program's standard streams, as a host drives it:
// settings, singleinit, init, work, results, deinit, exit. Test-only.
#include <functional>
#include <string>
#include <vector>

#include "tests/graphics_test/runs/draw_call_oracle.h"
#include "tests/graphics_test/runs/run_root.h"

namespace graphics_test::testing {

struct host_session {
    run_outcome outcome;
    std::vector<std::string> lines;
    // The 701 lines joined with line feeds.
    std::string result_text;
};

// The settings go in one "settings_more" line. `after_work` runs once "work" has been
// answered, while the window still shows the stage's last frame.
host_session run_host_session(const run_root& root, const setting_list& settings,
                              const std::vector<std::string>& environment,
                              const std::function<void()>& after_work = {});

// Saves an xwd image of the display's root window at `file` when xwd is installed.
void save_screenshot(const std::string& file);

// "" when the replies are exactly those of a successful session and the result text is
// byte for byte what the program formats from its own values; else the first difference.
std::string check_host_session(const host_session& session, const parsed_result& result, bool vulkan);

} // namespace graphics_test::testing
