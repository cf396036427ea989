#include "engine/ui/application.h"

#include <iostream>

#include <boost/program_options.hpp>

#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"
#include "engine/ui/host_line.h"
#include "engine/ui/kolvar_emulator.h"
#include "engine/ui/standard_io_communication.h"
#include "engine/ui/ui_log.h"
#include "engine/ui/workload.h"

namespace vyre::ui {

namespace po = boost::program_options;

po::variables_map parse_command_line(int argc, const char* const argv[]) {
    po::options_description all("All options", 80, 40);
    all.add_options()("help", "This help message.")(
        "emulate,e",
        po::value<std::string>()->implicit_value(debugging::default_emulator_settings_file), "");
    po::variables_map options;
    po::store(po::parse_command_line(argc, argv, all), options);
    po::notify(options);
    return options;
}

application::filesystem_initializer::filesystem_initializer()
    : m_data_root((std::filesystem::current_path() / "../..").lexically_normal()) {
    mount(L"tessarin.dat");
}

application::filesystem_initializer::~filesystem_initializer() = default;

void application::filesystem_initializer::mount(const std::wstring& name) {
    const std::filesystem::path path = m_data_root / to_utf8(name);
    if (!std::filesystem::exists(path)) {
        return;
    }
    throw exceptions::any_error("Data archives cannot be mounted yet: " + path.string());
}

void application::filesystem_initializer::on_ux_dat_path(const std::string& path) {
    mount(from_utf8(path));
}

application::application(std::string name, int argc, const char* const argv[])
    : m_filesystem(std::make_unique<filesystem_initializer>()),
      m_name(std::move(name)),
      m_options(parse_command_line(argc, argv)),
      m_in(&std::cin),
      m_out(&std::cout) {}

application::~application() = default;

void application::set_host_streams(std::istream& in, std::ostream& out) {
    m_in = &in;
    m_out = &out;
}

int application::run() {
    try {
        const std::shared_ptr<workload> driven = create_workload(*m_filesystem);
        drive(*driven);
        return 0;
    } catch (const std::exception& error) {
        const std::string text = error.what();
        log_line(text);
        std::cerr << text << std::endl;
    } catch (...) {
        log_line("unknown exception");
        std::cerr << "unknown exception" << std::endl;
    }
    return -1;
}

void application::drive(workload& driven) {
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
    send_host_line(*m_out, 1, "Ready");
    while (!link.should_stop()) {
        link.run(driven);
    }
}

} // namespace vyre::ui
