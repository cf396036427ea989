#include "engine/ui/standard_io_communication.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <string_view>

#include <boost/lexical_cast.hpp>

#include "engine/core/exceptions.h"
#include "engine/ui/descriptor_input_buffer.h"
#include "engine/ui/host_line.h"
#include "engine/core/logger.h"
#include "engine/ui/workload.h"

namespace vyre::ui {
namespace {

// The conversion's own text stays first; the argument is quoted so that a stray blank or
// tab shows, and shortened, since a line may be a megabyte long.
std::int32_t watched_process_id(const std::string& argument) {
    try {
        return boost::lexical_cast<std::int32_t>(argument);
    } catch (const boost::bad_lexical_cast& error) {
        constexpr std::size_t shown = 32;
        const std::string quoted =
            argument.size() > shown ? argument.substr(0, shown) + "..." : argument;
        throw exceptions::any_error(std::string(error.what()) + " (watchdog process id \"" +
                                    quoted + "\")");
    }
}

} // namespace

standard_io_communication::standard_io_communication(std::istream& in, std::ostream& out)
    : m_in(in), m_out(out) {}

void standard_io_communication::run(workload& driven) {
    if (should_stop()) {
        return;
    }
    for (;;) {
        if (!wait_for_input()) {
            return;
        }
        const auto line = receive_host_line(m_in);
        if (!line) {
            break;
        }
        if (line->text.empty() && !line->too_long) {
            return;
        }
        if (line->too_long) {
            logging::log("Command: <over-long line>");
            send_host_line(m_out, 0, "Unknown command");
        } else {
            logging::log("Command: " + line->text);
            dispatch(line->text, driven);
        }
        if (should_stop()) {
            return;
        }
    }
    // Without this, a closed input would make every pass return at once and the run loop
    // would spin until the watched process ends, or forever.
    logging::log("Host input ended.");
    m_input_ended = true;
}

bool standard_io_communication::should_stop() const {
    return m_exit || m_input_ended || m_host_ended || (m_watchdog && m_watchdog->has_exited());
}

// A host can end while something else (a child it started, a shell) keeps its end of the
// pipe open: a plain read would then wait for ever. So while nothing is buffered, the
// process's own input is waited for together with the watched process. Injected streams
// have no descriptor and are read directly.
bool standard_io_communication::wait_for_input() {
    const auto* source = dynamic_cast<const descriptor_input_buffer*>(m_in.rdbuf());
    if (source == nullptr || !m_watchdog || m_in.rdbuf()->in_avail() > 0) {
        return true;
    }
    const int watched = m_watchdog->descriptor();
    if (watched < 0) {
        return true;
    }
    std::array<pollfd, 2> waited{pollfd{source->descriptor(), POLLIN, 0}, pollfd{watched, POLLIN, 0}};
    int ready;
    do {
        ready = ::poll(waited.data(), waited.size(), -1);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0 && waited[1].revents != 0) {
        logging::log("Host process ended.");
        m_host_ended = true;
        return false;
    }
    return true;
}

void standard_io_communication::work_extra() { send_host_line(m_out, 304, "Work extra"); }

void standard_io_communication::dispatch(const std::string& line, workload& driven) {
    if (line == "singleinit") {
        send_host_line(m_out, 100, "SingleInitBegin");
        driven.init_synchronous();
        reply_after(driven, 100, "SingleInitOK", "SingleInitCancel");
    } else if (line == "init") {
        send_host_line(m_out, 200, "InitBegin");
        driven.init();
        reply_after(driven, 200, "InitOK", "InitCancel");
    } else if (line == "work") {
        send_host_line(m_out, 300, "WorkBegin");
        driven.run();
        reply_after(driven, 300, "WorkOK", "WorkCancel");
    } else if (line == "deinit") {
        send_host_line(m_out, 400, "DeinitBegin");
        driven.deinit();
        if (driven.has_failed() || driven.is_cancelled()) {
            send_host_line(m_out, 402, std::string(driven.error_message()));
        } else {
            send_host_line(m_out, 401, "DeinitOK");
        }
    } else if (line == "status") {
        send_host_line(m_out, 500, "Status");
    } else if (line == "cancel") {
        driven.cancel();
    } else if (line == "finish") {
    } else if (line == "results") {
        send_results(driven);
    } else if (line.find("watchdog") != std::string::npos) {
        install_watchdog(line);
    } else if (line == "settings_begin") {
        receive_settings(driven);
    } else if (line == "exit") {
        m_exit = true;
        send_host_line(m_out, 1000, "Bye");
    } else {
        send_host_line(m_out, 0, "Unknown command");
    }
}

// Failed wins over cancelled, so a workload that is both is reported as failed.
void standard_io_communication::reply_after(workload& driven, int code, const char* ok_text,
                                            const char* cancel_text) {
    if (driven.has_failed()) {
        send_host_line(m_out, code + 3, std::string(driven.error_message()));
    } else if (driven.is_cancelled()) {
        send_host_line(m_out, code + 2, cancel_text);
    } else {
        send_host_line(m_out, code + 1, ok_text);
    }
}

void standard_io_communication::send_results(workload& driven) {
    const workload_result result = driven.result();
    send_host_line(m_out, 700, "ResultBegin");
    std::string_view rest = result.text;
    for (auto feed = rest.find('\n'); feed != std::string_view::npos; feed = rest.find('\n')) {
        send_host_line(m_out, 701, rest.substr(0, feed));
        rest.remove_prefix(feed + 1);
    }
    send_host_line(m_out, 701, rest);
    send_host_line(m_out, 702, "ResultEnd");
}

void standard_io_communication::receive_settings(workload& driven) {
    const auto document = read_settings_block(m_in);
    if (!document) {
        send_host_line(m_out, 901, "SettingsError");
    } else if (driven.apply_settings(*document)) {
        send_host_line(m_out, 900, "SettingsOK");
    } else {
        send_host_line(m_out, 901, std::string(driven.error_message()));
    }
}

// Errors are answered and then raised again: a host that names a process it cannot be
// watched through should not be left talking to a program that would outlive it.
void standard_io_communication::install_watchdog(const std::string& line) {
    try {
        // The number follows the blank after the word, so "foo watchdog 12" names 12 too.
        const auto blank = line.find(' ', line.find("watchdog"));
        const std::string argument = blank == std::string::npos ? line : line.substr(blank + 1);
        m_watchdog = std::make_unique<process_watchdog>(watched_process_id(argument));
        send_host_line(m_out, 800, "WatchdogOK");
    } catch (const std::exception& error) {
        send_host_line(m_out, 801, error.what());
        throw;
    } catch (...) {
        send_host_line(m_out, 801, "Unknown exception");
        throw;
    }
}

} // namespace vyre::ui
