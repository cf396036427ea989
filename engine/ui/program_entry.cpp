#include "engine/ui/program_entry.h"

#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <ostream>
#include <unistd.h>

#include "engine/ui/descriptor_input_buffer.h"
#include "engine/ui/descriptor_output_buffer.h"
#include "engine/core/logger.h"

namespace vyre::ui {
namespace {

// Moves the original standard output to a descriptor of its own and points descriptor 1 at
// standard error, so whatever else writes to it (validation layers, drivers, a stray
// printf) cannot corrupt the protocol. Returns the protocol's descriptor (-1 when standard
// output was closed).
int reserve_standard_output() {
    const int protocol = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink >= 0) {
            ::dup2(sink, STDOUT_FILENO);
            ::close(sink);
        }
    }
    return protocol;
}

void report(const std::string& text) {
    std::cerr << text << std::endl;
    try {
        logging::log(text);
    } catch (...) {
    }
}

} // namespace

int program_main(int argc, char** argv, const application_factory& make_application) {
    // A host that stopped reading must not kill the program by signal: the failed write
    // becomes an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    descriptor_output_buffer protocol_buffer(reserve_standard_output());
    std::ostream protocol(&protocol_buffer);
    // The host's commands through a buffer the link can see into (std::cin's is hidden in
    // stdio), so that it can wait for them and for the watched host together.
    descriptor_input_buffer command_buffer(STDIN_FILENO);
    std::istream commands(&command_buffer);
    // The parser and the archive mount raise in the application's constructor, before
    // run() could catch them.
    try {
        const std::unique_ptr<application> program = make_application(argc, argv);
        program->set_host_streams(commands, protocol);
        return program->run();
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("unknown exception");
    }
    return -1;
}

} // namespace vyre::ui
