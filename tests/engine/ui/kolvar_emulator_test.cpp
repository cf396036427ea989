/*
 * Drives the emulator with a scripted workload and checks the calls it makes, the file it leaves
 * and the text it raises. Each test sets the workload's outcomes and result, calls emulate() and
 * then looks at the recorded calls and the scratch directory. A normal run goes through
 * apply_settings, init_synchronous, run and deinit in that order. Once initialisation has been
 * tried, deinit follows on success, cancellation and failure alike, while the result file appears
 * only after a completed run with a well-formed result.
 */
#include "engine/ui/kolvar_emulator.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/scratch_directory.h"
#include "tests/engine/ui/scripted_workload.h"

namespace vyre::ui::debugging {
namespace {

using testing::outcome;
using testing::scratch_directory;
using testing::scripted_workload;

class kolvar_emulator_run : public ::testing::Test {
protected:
    // The emulator gets this bare file name, so the scratch directory has to be the working
    // directory.
    void SetUp() override { scratch.write("settings.txt", "<settings/>"); }

    // The raised text, or "" when the run ended normally.
    std::string emulate(const std::string& file = "settings.txt") {
        kolvar_emulator emulator(file);
        try {
            emulator.run(driven);
        } catch (const std::exception& error) {
            // should_stop() separates the two endings: it stays false after a raise and is true
            // after a normal end, which includes a cancelled one. Every test that calls emulate()
            // checks this as well.
            EXPECT_FALSE(emulator.should_stop());
            return error.what();
        }
        EXPECT_TRUE(emulator.should_stop());
        return "";
    }

    scratch_directory scratch;
    scripted_workload driven;
};

TEST_F(kolvar_emulator_run, normal_run_saves_the_result_in_the_library_layout) {
    // The result comes in indented with four spaces and without a declaration; the file has a tab,
    // the declaration and a final newline, so it is written out anew and not copied.
    driven.result_text = "<workload_result>\n    <primary_result unit=\"FPS\">0</primary_result>\n"
                         "</workload_result>";
    EXPECT_EQ(emulate(), "");
    EXPECT_EQ(scratch.read(emulator_result_file),
              "<?xml version=\"1.0\"?>\n<workload_result>\n\t<primary_result unit=\"FPS\">0"
              "</primary_result>\n</workload_result>\n");
    EXPECT_EQ(driven.documents, std::vector<std::string>{"<settings/>"});
    EXPECT_EQ(driven.calls,
              (std::vector<std::string>{"apply_settings", "init_synchronous", "run", "deinit"}));
}

TEST_F(kolvar_emulator_run, loose_attribute_layout_is_normalised) {
    // Spaces around the equals sign and before the closing bracket go, but the one after 123 is
    // content and stays.
    driven.result_text = "<primary_result result_type = \"X\">123 </primary_result >";
    EXPECT_EQ(emulate(), "");
    EXPECT_EQ(scratch.read(emulator_result_file),
              "<?xml version=\"1.0\"?>\n<primary_result result_type=\"X\">123 </primary_result>\n");
}

TEST_F(kolvar_emulator_run, cancelled_init_ends_without_a_file) {
    // Cancelling is not an error: nothing is raised and run is skipped. The result text is set so
    // that a missing file can only come from the cancellation.
    driven.outcomes["init_synchronous"] = outcome::cancelled;
    driven.result_text = "<r/>";
    EXPECT_EQ(emulate(), "");
    EXPECT_FALSE(scratch.exists(emulator_result_file));
    EXPECT_EQ(driven.calls, (std::vector<std::string>{"apply_settings", "init_synchronous", "deinit"}));
}

TEST_F(kolvar_emulator_run, cancelled_run_ends_without_a_file) {
    driven.outcomes["run"] = outcome::cancelled;
    driven.result_text = "<r/>";
    EXPECT_EQ(emulate(), "");
    EXPECT_FALSE(scratch.exists(emulator_result_file));
    EXPECT_EQ(driven.calls.back(), "deinit");
}

TEST_F(kolvar_emulator_run, failed_init_shuts_down_then_raises) {
    // An outcome that is both failed and cancelled counts as a failure, so it raises where a plain
    // cancellation would end quietly.
    driven.outcomes["init_synchronous"] = outcome::failed_cancelled;
    EXPECT_EQ(emulate(), "workload::init()");
    EXPECT_EQ(driven.calls, (std::vector<std::string>{"apply_settings", "init_synchronous", "deinit"}));
}

TEST_F(kolvar_emulator_run, failed_run_raises_with_the_reason) {
    driven.outcomes["run"] = outcome::failed;
    driven.failure_detail = "Close requested";
    // The workload's own reason follows the name of the failed step after a space.
    EXPECT_EQ(emulate(), "workload::run() Close requested");
    EXPECT_EQ(driven.calls.back(), "deinit");
}

TEST_F(kolvar_emulator_run, refused_settings_raise) {
    driven.settings_accepted = false;
    EXPECT_EQ(emulate(), "settings.txt: Error parsing settings: settings refused");
    // Nothing was initialised, so there is no deinit either.
    EXPECT_EQ(driven.calls, std::vector<std::string>{"apply_settings"});
}

TEST_F(kolvar_emulator_run, empty_result_writes_no_file) {
    EXPECT_EQ(emulate(), "");
    EXPECT_FALSE(scratch.exists(emulator_result_file));
}

TEST_F(kolvar_emulator_run, result_that_is_not_xml_raises) {
    // The inner element is never closed, so the end tag does not match it.
    driven.result_text = "<workload_result><a></workload_result>";
    EXPECT_NE(emulate().find("The workload result is not XML"), std::string::npos);
    EXPECT_FALSE(scratch.exists(emulator_result_file));
}

TEST_F(kolvar_emulator_run, missing_settings_file_raises_the_stream_error) {
    const std::string raised = emulate("missing.txt");
    EXPECT_NE(raised.find("missing.txt"), std::string::npos);
    EXPECT_NE(raised.find("No such file or directory"), std::string::npos);
    // The file is read before the workload is touched.
    EXPECT_TRUE(driven.calls.empty());
}

// An empty file differs from a missing one: its empty text is passed on, and the workload decides
// whether to accept it.
TEST_F(kolvar_emulator_run, empty_settings_file_is_handed_over) {
    scratch.write("empty.txt", "");
    EXPECT_EQ(emulate("empty.txt"), "");
    EXPECT_EQ(driven.documents, std::vector<std::string>{""});
}

} // namespace
} // namespace vyre::ui::debugging
