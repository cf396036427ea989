#pragma once
// Told by the workload of settings that concern the application's environment.
#include <string>

namespace vyre::ui {

class settings_listener {
public:
    virtual ~settings_listener() = default;
    // `path` is UTF-8; relative paths are taken under the data root.
    virtual void on_ux_dat_path(const std::string& path) = 0;
};

} // namespace vyre::ui
