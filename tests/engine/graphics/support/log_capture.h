#pragma once
// The text of every log record written while a capture lives: the fixtures fail a test on
// any error a graphics layer reports through the logger. Test-only.
#include <memory>
#include <string>
#include <vector>

namespace vyre::graphics::testing {

// Keeps the text of every log entry while attached to the global logger.
class log_capture {
public:
    log_capture();
    ~log_capture();
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    std::vector<std::string> messages() const;
    // The validation errors: entries that start with "ERROR: ".
    std::vector<std::string> errors() const;
    void clear();

private:
    class listener;
    std::shared_ptr<listener> m_listener;
};

} // namespace vyre::graphics::testing
