#pragma once
// What a program's main does: keeps standard output for the host protocol, builds the
// application and runs it. Returns the exit code: 0, or -1 after an error (255 to a parent).
#include <functional>
#include <memory>

#include "engine/ui/application.h"

namespace vyre::ui {

using application_factory =
    std::function<std::unique_ptr<application>(int argc, const char* const argv[])>;

int program_main(int argc, char** argv, const application_factory& make_application);

} // namespace vyre::ui
