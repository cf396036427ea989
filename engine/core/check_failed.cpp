#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/logger.h"

namespace vyre::exceptions {

void check_failed(const char* expression, const char* function, const char* file, int line) {
    const std::string report =
        format_message("%1%\n\nCheck failed!\n\nFile: %2%\nLine: %3%\nFunction: %4%\n\nExpression: %5%",
                       "", file, line, function, expression);
    try {
        logging::log(&logging::error, report);
        // The stack-trace text, which is always empty here.
        logging::log(&logging::error, std::string());
    } catch (...) {
        // A log that cannot be written must not replace the check's own error.
    }
    throw any_error(report);
}

} // namespace vyre::exceptions
