#pragma once
// What a workload hands back to its host: the result XML and, after a failure, the reason.
#include <cstdint>
#include <string>

namespace vyre::ui {

struct workload_result {
    std::string text;
    std::uint8_t code = 0;
    std::string detail = "N/A";

    void set_error(const std::string& error_text) {
        code = 1;
        detail = error_text;
    }
};

} // namespace vyre::ui
