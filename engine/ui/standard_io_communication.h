#pragma once
// The host link over standard input and output: reads commands, calls the matching
// workload operation and answers with numbered reply lines.
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/ui/communication.h"
#include "engine/ui/process_watchdog.h"

namespace vyre::ui {

class standard_io_communication : public communication {
public:
    // The streams stay the caller's and must outlive the link.
    standard_io_communication(std::istream& in, std::ostream& out);

    // One reading pass: handles lines until an empty line, a stop or the end of input.
    void run(workload& driven) override;
    // After "exit", once the watched process has ended, or once the input has ended.
    bool should_stop() const override;
    void work_extra() override;

private:
    void dispatch(const std::string& line, workload& driven);
    void reply_after(workload& driven, int code, const char* ok_text, const char* cancel_text);
    void send_results(workload& driven);
    void receive_settings(workload& driven);
    void install_watchdog(const std::string& line);
    // False once the watched host has ended while the link waited for a command.
    bool wait_for_input();

    std::istream& m_in;
    std::ostream& m_out;
    std::unique_ptr<process_watchdog> m_watchdog;
    bool m_exit = false;
    bool m_input_ended = false;
    bool m_host_ended = false;
};

} // namespace vyre::ui
