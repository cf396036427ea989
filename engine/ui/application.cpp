/*
 * Runs a workload from start-up to exit code. Construction mounts the data archive and parses the
 * options; run() then either prints the help or creates the workload and hands it to one host
 * link, which is called repeatedly until it asks to stop. Errors inside run() end in a report and
 * -1, whereas those raised during construction reach the caller. Host streams and an external link
 * have to be set before run().
 */
#include "engine/ui/application.h"

#include <iostream>

#include <boost/program_options.hpp>

#include "engine/concurrent/thread_data.h"
#include "engine/core/archive.h"
#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"
#include "engine/ui/host_line.h"
#include "engine/ui/kolvar_emulator.h"
#include "engine/ui/standard_io_communication.h"
#include "engine/core/logger.h"
#include "engine/ui/workload.h"

namespace vyre::ui {

namespace po = boost::program_options;

namespace {

// Without a debug log attached the logger drops the text, so it also goes to stderr, which
// the protocol leaves free.
void report_fatal(const std::string& text) {
    std::cerr << text << std::endl;
    try {
        logging::log(text);
    } catch (...) {
        // A failing log writer must not hide the error that ends the run.
    }
}

} // namespace

po::options_description command_line_options() {
    po::options_description all("All options", 80, 40);
    // The implicit value lets -e stand without a file name and then selects the default settings
    // file. Without -e the option is absent from the map, which drive() tests by count.
    all.add_options()("help", "This help message.")(
        "emulate,e",
        po::value<std::string>()->implicit_value(debugging::default_emulator_settings_file), "");
    return all;
}

po::variables_map parse_command_line(int argc, const char* const argv[]) {
    po::variables_map options;
    try {
        po::store(po::parse_command_line(argc, argv, command_line_options()), options);
        po::notify(options);
    } catch (const po::error& error) {
        throw exceptions::any_error(std::string(error.what()) + "; --help lists the options");
    }
    return options;
}

// Normalised as text, without following symbolic links: a current directory of /work/app/bin/x64
// gives /work/app. The process must therefore be started two levels below the data root.
application::filesystem_initializer::filesystem_initializer()
    : m_data_root((std::filesystem::current_path() / "../..").lexically_normal()) {
    mount(L"tessarin.dat");
}

application::filesystem_initializer::~filesystem_initializer() = default;

void application::filesystem_initializer::mount(const std::wstring& name) {
    // An absolute name stands for itself: joining replaces the root then.
    const std::filesystem::path path = m_data_root / to_utf8(name);
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        return;
    }
    m_archives.push_back(
        std::make_shared<archive>(from_utf8(path.string()), from_utf8(m_data_root.string())));
}

// run() passes this object to create_workload() as the listener, so a path reported there adds a
// further archive to those mounted at construction.
void application::filesystem_initializer::on_ux_dat_path(const std::string& path) {
    mount(from_utf8(path));
}

application::application(std::string name, int argc, const char* const argv[])
    : m_filesystem(std::make_unique<filesystem_initializer>()),
      m_name(std::move(name)),
      m_in(&std::cin),
      m_out(&std::cout) {
    // The main thread takes part in task execution later, which needs its record.
    concurrent::thread_data::get_or_create();
    m_options = parse_command_line(argc, argv);
}

// Must run on the thread that constructed the object, because the record is that of the current
// thread. The archives are released after this body, with the members.
application::~application() {
    m_options.clear();
    m_name.clear();
    concurrent::thread_data::destroy_current();
}

void application::set_host_streams(std::istream& in, std::ostream& out) {
    m_in = &in;
    m_out = &out;
}

int application::run() {
    if (m_options.count("help") != 0) {
        show_help();
        return 0;
    }
    try {
        // Must not be null, as it is dereferenced at once. The local pointer keeps the workload
        // alive until the link is done.
        const std::shared_ptr<workload> driven = create_workload(*m_filesystem);
        drive(*driven);
        return 0;
    } catch (const std::exception& error) {
        report_fatal(error.what());
    } catch (...) {
        report_fatal("unknown exception");
    }
    return -1;
}

// On the host's stream, which is the process's standard output, before any link starts.
void application::show_help() {
    *m_out << "Usage: " << m_name << " [-e [FILE]]\n"
           << "Without options it talks to a host over standard input and output; with -e it\n"
           << "plays the host itself, reading the settings from FILE.\n\n"
           << command_line_options();
    m_out->flush();
}

void application::drive(workload& driven) {
    // An external link takes precedence, even over -e. All three loops ask should_stop() first, so
    // a link that has already stopped never runs the workload.
    if (m_external != nullptr) {
        while (!m_external->should_stop()) {
            m_external->run(driven);
        }
        return;
    }
    if (m_options.count("emulate") != 0) {
        debugging::kolvar_emulator emulator(m_options["emulate"].as<std::string>());
        while (!emulator.should_stop()) {
            emulator.run(driven);
        }
        return;
    }
    standard_io_communication link(*m_in, *m_out);
    // Sent once, before the link's first run. The external link and the emulator get no such line
    // from here.
    send_host_line(*m_out, 1, "Ready");
    while (!link.should_stop()) {
        link.run(driven);
    }
}

} // namespace vyre::ui
