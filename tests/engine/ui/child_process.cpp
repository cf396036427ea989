#include "tests/engine/ui/child_process.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/syscall.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vyre::ui::testing {
namespace {


void close_descriptor(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

} // namespace

child_process::child_process(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory,
                             const std::vector<std::string>& environment) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e != nullptr; ++e) {
        variables.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    m_input = in[1];
    m_output = out[0];
    m_errors = err[0];
}

child_process::~child_process() {
    close_descriptor(m_input);
    close_descriptor(m_output);
    close_descriptor(m_errors);
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool child_process::send(const std::string& bytes) {
    // The test process must not die of SIGPIPE when the child has stopped reading.
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_input, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

void child_process::close_input() { close_descriptor(m_input); }

void child_process::close_output() { close_descriptor(m_output); }

bool child_process::read_some(int descriptor, std::string& into) {
    pollfd watched{descriptor, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&watched, 1, m_time_limit_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string child_process::read_lines(std::size_t count) {
    const auto lines_in = [&] {
        std::size_t lines = 0, end = 0;
        for (std::size_t i = 0; i < m_pending_output.size() && lines < count; ++i) {
            if (m_pending_output[i] == '\n') {
                ++lines;
                end = i + 1;
            }
        }
        return std::pair{lines, end};
    };
    while (lines_in().first < count && m_output >= 0 && read_some(m_output, m_pending_output)) {
    }
    const auto [lines, end] = lines_in();
    const std::size_t taken = lines < count ? m_pending_output.size() : end;
    std::string result = m_pending_output.substr(0, taken);
    m_pending_output.erase(0, taken);
    return result;
}

std::string child_process::read_all_output() {
    std::string result = std::move(m_pending_output);
    m_pending_output.clear();
    while (m_output >= 0 && read_some(m_output, result)) {
    }
    return result;
}

child_process::streams child_process::read_both() {
    streams read{std::move(m_pending_output), {}};
    m_pending_output.clear();
    while (m_output >= 0 || m_errors >= 0) {
        std::array<pollfd, 2> watched{pollfd{m_output, POLLIN, 0}, pollfd{m_errors, POLLIN, 0}};
        int ready;
        do {
            ready = ::poll(watched.data(), watched.size(), m_time_limit_ms);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            break;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            int& descriptor = i == 0 ? m_output : m_errors;
            char buffer[4096];
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got <= 0) {
                close_descriptor(descriptor);
            } else {
                (i == 0 ? read.output : read.errors).append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    return read;
}

std::string child_process::read_all_errors() {
    std::string result;
    while (m_errors >= 0 && read_some(m_errors, result)) {
    }
    return result;
}

bool child_process::wait_until_reading_input() {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(m_time_limit_ms);
    const std::string expected = std::to_string(SYS_read) + " 0x0 ";
    while (clock::now() < deadline) {
        std::ifstream state("/proc/" + std::to_string(m_pid) + "/syscall");
        std::string line;
        std::getline(state, line);
        if (line.rfind(expected, 0) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::optional<int> child_process::wait() {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(m_time_limit_ms);
    int status = 0;
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_reaped = true;
    if (WIFSIGNALED(status)) {
        m_signal = WTERMSIG(status);
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

} // namespace vyre::ui::testing
