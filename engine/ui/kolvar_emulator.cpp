#include "engine/ui/kolvar_emulator.h"

#include <iostream>

#include <pugixml.hpp>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/native_file_input_stream.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "engine/core/logger.h"
#include "engine/ui/workload.h"

namespace vyre::ui::debugging {
namespace {

// In one read: a file that yields fewer bytes than its size raises eof_reached.
std::string read_whole_file(const std::string& name) {
    native_file_input_stream file(from_utf8(name));
    const std::vector<char> text = read_whole_stream(file);
    return std::string(text.begin(), text.end());
}

// A result the workload produced must reach the file; losing it silently would report a
// failed run as a success.
void save_result(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    if (!parsed) {
        throw exceptions::any_error(format_message("The workload result is not XML: %1% (offset %2%)",
                                                   parsed.description(), parsed.offset));
    }
    if (!document.save_file(emulator_result_file)) {
        throw exceptions::any_error(
            format_message("Saving the workload result to \"%1%\" failed", emulator_result_file));
    }
}

} // namespace

kolvar_emulator::kolvar_emulator(std::string settings_file)
    : m_settings_file(std::move(settings_file)) {}

bool kolvar_emulator::should_stop() const { return m_finished; }

void kolvar_emulator::work_extra() {}

void kolvar_emulator::finish(workload& driven) {
    driven.deinit();
    m_finished = true;
}

void kolvar_emulator::run(workload& driven) {
    if (!driven.apply_settings(read_whole_file(m_settings_file))) {
        // The workload's reason holds the parser's text and offset; without it and the
        // file's name a user cannot tell what to mend.
        throw exceptions::any_error(
            std::make_shared<exceptions::file_path_context>(from_utf8(m_settings_file)),
            std::string("Error parsing settings: ") + driven.error_message());
    }
    driven.init_synchronous();
    if (driven.has_failed()) {
        // The raised text carries no reason, and deinit detaches the debug log, so the
        // reason is written down first.
        const std::string reason = driven.error_message();
        logging::log("Initialisation failed: " + reason);
        std::cerr << "Initialisation failed: " << reason << std::endl;
        driven.deinit();
        throw exceptions::any_error("workload::init()");
    }
    if (driven.is_cancelled()) {
        finish(driven);
        return;
    }
    driven.run();
    if (driven.has_failed()) {
        const std::string reason = driven.error_message();
        driven.deinit();
        throw exceptions::any_error("workload::run() " + reason);
    }
    if (driven.is_cancelled()) {
        finish(driven);
        return;
    }
    const workload_result result = driven.result();
    if (!result.text.empty()) {
        save_result(result.text);
    }
    finish(driven);
}

} // namespace vyre::ui::debugging
