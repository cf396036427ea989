/*
 * The constructor saves the variable's present value before it applies the new one, and the
 * destructor applies the saved value the same way, with an empty optional meaning "unset" in both
 * directions.
 */
#pragma once
// Sets or unsets an environment variable for a scope, restoring it afterwards.
#include <cstdlib>
#include <optional>
#include <string>

namespace vyre::testing {

class scoped_env {
public:
    scoped_env(std::string name, std::optional<std::string> value) : m_name(std::move(name)) {
        // Copied into a string at once, since setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(m_name.c_str())) m_old = old;
        apply(value);
    }
    ~scoped_env() { apply(m_old); }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace vyre::testing
