#pragma once
// A program started with pipes on its standard streams, for transcript tests. Every wait is
// bounded, and the child is killed when the object goes, so a hang fails a test instead of
// stalling the run.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vyre::ui::testing {

class child_process {
public:
    // Runs `program` with `arguments` in `directory` (the current one when empty), with
    // `environment` ("NAME=value") added to this process's environment.
    child_process(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory = "",
                  const std::vector<std::string>& environment = {});
    ~child_process();
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    // Returns false when the child no longer reads.
    bool send(const std::string& bytes);
    void close_input();
    void close_output();

    // Reads standard output until it holds `count` lines or ends; "" lines missing means
    // time-out or end.
    std::string read_lines(std::size_t count);
    // Everything until the child closes standard output.
    std::string read_all_output();
    std::string read_all_errors();
    // Both streams until the child closes them, read as they come, so that a child
    // writing much to one of them never blocks on it.
    struct streams {
        std::string output;
        std::string errors;
    };
    streams read_both();

    // How long any one read or wait may take (10 s unless set).
    void set_time_limit(int milliseconds) { m_time_limit_ms = milliseconds; }

    // Returns once the child waits in a read of its standard input (false on time-out), so
    // a test can act at a moment when the child is known to be idle.
    bool wait_until_reading_input();

    // The exit status (0..255), or nothing when the child was killed by a signal or did
    // not end in time.
    std::optional<int> wait();
    int signal() const { return m_signal; }

private:
    bool read_some(int descriptor, std::string& into);

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_errors = -1;
    std::string m_pending_output;
    int m_signal = 0;
    bool m_reaped = false;
    int m_time_limit_ms = 10000;
};

} // namespace vyre::ui::testing
