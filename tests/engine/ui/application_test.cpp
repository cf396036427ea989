#include "engine/ui/application.h"

#include <fstream>

#include <boost/program_options/errors.hpp>
#include <gtest/gtest.h>

#include "engine/core/file_input_stream.h"
#include "engine/core/logger.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "engine/ui/communication.h"
#include "tools/archive_packer.h"
#include "tests/engine/ui/scratch_directory.h"
#include "tests/engine/ui/scripted_workload.h"

namespace vyre::ui {
namespace {

using testing::outcome;
using testing::scratch_directory;
using testing::scripted_workload;

struct argv_case {
    std::string name;
    std::vector<std::string> arguments;
    // Empty: the standard link; otherwise the emulator's settings file.
    std::string emulated;
};

void PrintTo(const argv_case& c, std::ostream* os) { *os << c.name; }

boost::program_options::variables_map parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"graphics_test"};
    for (const auto& a : arguments) {
        argv.push_back(a.c_str());
    }
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

class command_line : public ::testing::TestWithParam<argv_case> {};

TEST_P(command_line, selects_the_link) {
    const auto options = parse(GetParam().arguments);
    if (GetParam().emulated.empty()) {
        EXPECT_EQ(options.count("emulate"), 0u);
    } else {
        ASSERT_EQ(options.count("emulate"), 1u);
        EXPECT_EQ(options["emulate"].as<std::string>(), GetParam().emulated);
    }
}

INSTANTIATE_TEST_SUITE_P(
    arguments, command_line,
    ::testing::Values(argv_case{"none", {}, ""},
                      argv_case{"short_alone", {"-e"}, "kolvar_emulator_settings.txt"},
                      argv_case{"long_alone", {"--emulate"}, "kolvar_emulator_settings.txt"},
                      argv_case{"short_next", {"-e", "f.txt"}, "f.txt"},
                      argv_case{"long_next", {"--emulate", "f.txt"}, "f.txt"},
                      argv_case{"long_equals", {"--emulate=f.txt"}, "f.txt"},
                      argv_case{"short_attached", {"-ef.txt"}, "f.txt"},
                      argv_case{"short_equals", {"-e=f.txt"}, "=f.txt"},
                      argv_case{"long_prefix", {"--emul"}, "kolvar_emulator_settings.txt"},
                      argv_case{"bare_argument", {"f.txt"}, ""},
                      argv_case{"help", {"--help"}, ""}),
    [](const auto& info) { return info.param.name; });

TEST(command_line, unknown_option_is_refused) {
    try {
        parse({"--bogus"});
        FAIL() << "accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "unrecognised option '--bogus'; --help lists the options");
    }
}

void pack(const std::filesystem::path& root, const std::string& entry, const std::string& content,
          const std::string& archive_name) {
    std::filesystem::create_directories((root / entry).parent_path());
    std::ofstream(root / entry, std::ios::binary) << content;
    tools::pack_request request;
    request.root = from_utf8(root.string());
    request.inputs = {from_utf8((root / entry).string())};
    request.version = 43;
    request.output = from_utf8((root / archive_name).string());
    tools::pack_archive(request);
    std::filesystem::remove(root / entry);
}

std::string read_through_lookup(const std::filesystem::path& path) {
    file_input_stream stream(from_utf8(path.string()));
    const auto bytes = read_whole_stream(stream);
    return {bytes.begin(), bytes.end()};
}

TEST(filesystem_initializer, mounts_the_data_archive_and_archives_named_by_the_host) {
    scratch_directory scratch;
    pack(scratch.path(), "bin/pimberlo/configs/a.txt", "from the archive", "tessarin.dat");
    pack(scratch.path(), "bin/pimberlo/b.txt", "from ux", "ux.dat");
    std::filesystem::create_directories("bin/x64");
    std::filesystem::current_path("bin/x64");
    {
        application::filesystem_initializer files;
        EXPECT_EQ(files.mounted_count(), 1u);
        EXPECT_EQ(read_through_lookup(scratch.path() / "bin/pimberlo/configs/a.txt"), "from the archive");
        files.on_ux_dat_path("ux.dat");
        files.on_ux_dat_path("missing.dat");
        EXPECT_EQ(files.mounted_count(), 2u);
        EXPECT_EQ(read_through_lookup(scratch.path() / "bin/pimberlo/b.txt"), "from ux");
    }
    // Unmounted with the initializer.
    EXPECT_THROW(read_through_lookup(scratch.path() / "bin/pimberlo/b.txt"), std::exception);
}

TEST(filesystem_initializer, a_corrupt_archive_is_an_error_naming_it) {
    scratch_directory scratch;
    scratch.write("tessarin.dat", "not an archive");
    std::filesystem::create_directories("bin/x64");
    std::filesystem::current_path("bin/x64");
    try {
        application::filesystem_initializer files;
        FAIL() << "mounted";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("tessarin.dat"), std::string::npos) << error.what();
    }
}

TEST(filesystem_initializer, data_root_is_two_folders_up) {
    scratch_directory scratch;
    std::filesystem::create_directories("bin/x64");
    std::filesystem::current_path("bin/x64");
    const application::filesystem_initializer files;
    EXPECT_EQ(files.data_root() / "tessarin.dat",
              std::filesystem::current_path().parent_path().parent_path() / "tessarin.dat");
    EXPECT_EQ(files.mounted_count(), 0u);
}

// Runs its workload once through `run`, as an external link would.
class one_pass : public communication {
public:
    void run(workload& driven) override {
        m_done = true;
        driven.run();
    }
    bool should_stop() const override { return m_done; }
    void work_extra() override {}

private:
    bool m_done = false;
};

class scripted_application : public application {
public:
    explicit scripted_application(std::shared_ptr<scripted_workload> driven)
        : application("scripted", 1, k_argv), m_driven(std::move(driven)) {}

protected:
    std::shared_ptr<workload> create_workload(settings_listener&) override { return m_driven; }

private:
    static constexpr const char* k_argv[] = {"scripted", nullptr};
    std::shared_ptr<scripted_workload> m_driven;
};

struct run_case {
    std::string name;
    outcome run;
    int exit_code;
    std::vector<std::string> logged;
};

void PrintTo(const run_case& c, std::ostream* os) { *os << c.name; }

class run_loop : public ::testing::TestWithParam<run_case> {};

class capturing_listener : public logging::log_listener {
public:
    void write(const logging::log_entry& entry) override { messages.push_back(entry.message); }
    std::vector<std::string> messages;
};

TEST_P(run_loop, returns_minus_one_and_logs_an_escaping_error) {
    auto listener = std::make_shared<capturing_listener>();
    logging::global_logger().attach(listener);
    auto driven = std::make_shared<scripted_workload>();
    driven->outcomes["run"] = GetParam().run;
    {
        scripted_application program(driven);
        one_pass link;
        program.set_external_communication(&link);
        EXPECT_EQ(program.run(), GetParam().exit_code);
    }
    logging::global_logger().detach(listener);
    EXPECT_EQ(driven->calls, std::vector<std::string>{"run"});
    EXPECT_EQ(listener->messages, GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(outcomes, run_loop,
                         ::testing::Values(run_case{"ok", outcome::ok, 0, {}},
                                           run_case{"failed_is_no_error", outcome::failed, 0, {}},
                                           run_case{"runtime_error", outcome::throws_runtime_error, -1, {"boom"}},
                                           run_case{"int", outcome::throws_int, -1, {"unknown exception"}}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vyre::ui
