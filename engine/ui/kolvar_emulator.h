#pragma once
// Plays the host itself: reads the settings document from a file, drives the workload
// through one initialise, run and result sequence and saves the result XML to
// "emulator_result.xml" in the current directory.
#include <string>

#include "engine/ui/communication.h"

namespace vyre::ui::debugging {

inline constexpr const char* default_emulator_settings_file = "kolvar_emulator_settings.txt";
inline constexpr const char* emulator_result_file = "emulator_result.xml";

class kolvar_emulator : public communication {
public:
    // `settings_file` is UTF-8; a relative name is taken under the current directory.
    explicit kolvar_emulator(std::string settings_file);

    // One whole emulated run. Errors are not caught: they end the application's run loop.
    void run(workload& driven) override;
    bool should_stop() const override;
    void work_extra() override;

private:
    void finish(workload& driven);

    std::string m_settings_file;
    bool m_finished = false;
};

} // namespace vyre::ui::debugging
