#pragma once
// The engine's application base: sets up the data root and its archives, parses the
// command line, asks the derived application for its workload and drives that workload
// through one host link until the link is done.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <boost/program_options/options_description.hpp>
#include <boost/program_options/variables_map.hpp>

#include "engine/ui/settings_listener.h"

namespace vyre {
class archive;
}

namespace vyre::ui {

class communication;
class workload;

// "All options": "help" and "emulate,e".
boost::program_options::options_description command_line_options();

// Parses argv (argv[0] is the program) with command_line_options(); an unknown option or
// a bad value raises any_error with the parser's text, pointing at --help.
boost::program_options::variables_map parse_command_line(int argc, const char* const argv[]);

class application {
public:
    // Mounts the data archive from the data root: the current directory joined with
    // "../..", normalised.
    class filesystem_initializer : public settings_listener {
    public:
        filesystem_initializer();
        ~filesystem_initializer() override;
        filesystem_initializer(const filesystem_initializer&) = delete;
        filesystem_initializer& operator=(const filesystem_initializer&) = delete;

        // Mounts the archive at `name` under the data root, when something exists there.
        void mount(const std::wstring& name);
        void on_ux_dat_path(const std::string& path) override;

        const std::filesystem::path& data_root() const { return m_data_root; }
        std::size_t mounted_count() const { return m_archives.size(); }

    private:
        std::filesystem::path m_data_root;
        std::vector<std::shared_ptr<archive>> m_archives;
    };

    application(std::string name, int argc, const char* const argv[]);
    virtual ~application();
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    // With "help": writes the usage and the option table to the host's output and returns 0
    // without starting a link. Otherwise returns 0 after a normal end, -1 after an error,
    // which is logged and written to stderr.
    int run();

    // The streams of the host link (stdin and stdout unless set); they must outlive run().
    void set_host_streams(std::istream& in, std::ostream& out);
    // Drives the workload through `link` instead of the standard link; not owned.
    void set_external_communication(communication* link) { m_external = link; }

    const std::string& name() const { return m_name; }
    const boost::program_options::variables_map& options() const { return m_options; }

protected:
    virtual std::shared_ptr<workload> create_workload(settings_listener& listener) = 0;

private:
    void show_help();
    void drive(workload& driven);

    std::unique_ptr<filesystem_initializer> m_filesystem;
    std::string m_name;
    boost::program_options::variables_map m_options;
    communication* m_external = nullptr;
    std::istream* m_in;
    std::ostream* m_out;
};

} // namespace vyre::ui
