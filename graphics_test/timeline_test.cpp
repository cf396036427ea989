#include "graphics_test/timeline_test.h"

#include <filesystem>
#include <string>

#include "engine/core/documents_folder.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/load_xml_file.h"
#include "engine/core/utf8.h"
#include "engine/core/logger.h"
#include "engine/core/text_file_writer.h"
#include "graphics_test/feature_configuration.h"
#include "graphics_test/settings_readers.h"
#include "platform/window_messages.h"

namespace graphics_test {

timeline_test::timeline_test(vyre::ui::settings_listener* listener)
    : m_listener(listener), m_window_message(win32::RegisterWindowMessageW(L"QorvexTessarinMessage")) {
    m_registry.set<vyre::symbol_table>(&m_symbols);
    m_registry.set<vyre::profiler>(&m_profiler);
}

void timeline_test::init_synchronous() {
    try {
        initialise();
    } catch (const std::exception& error) {
        m_result.set_error(error.what());
        m_failed = true;
    } catch (...) {
        m_result.set_error("Unknown exception");
        m_failed = true;
    }
    if (m_failed) {
        vyre::logging::log(m_result.detail);
    }
}

void timeline_test::initialise() {
    notify(progress::init_started);
    const std::string archive = read_string_setting(m_settings, "ux_dat_path", "");
    if (m_listener != nullptr && !archive.empty()) {
        m_listener->on_ux_dat_path(archive);
    }
    if (read_bool_setting(m_settings, "enable_debug_log", false)) {
        attach_debug_log();
    }
    m_run_settings = read_run_settings(m_settings);
    m_platform = m_run_settings.platform;
    m_registry.set<vyre::graphics::platform>(&m_platform);
    load_feature_configuration();
    throw vyre::exceptions::any_error("Graphics initialisation is not built yet.");
}

void timeline_test::load_feature_configuration() {
    const std::filesystem::path file = m_run_settings.data_folder / "configs/pimberlo.xml";
    pugi::xml_document configuration;
    const std::wstring path = vyre::from_utf8(file.string());
    const pugi::xml_parse_result parsed = vyre::load_xml_file(configuration, path);
    if (!parsed) {
        throw vyre::exceptions::any_error(
            std::make_shared<vyre::exceptions::file_path_context>(path),
            vyre::format_message("%1% (offset %2%)", parsed.description(), parsed.offset));
    }
    configuration.select_node("//FeatureTest");
    m_loading_screens = read_loading_screens(
        configuration.select_node("//LoadingScreens").node(),
        m_run_settings.initial_scene_loading_badge_path, m_run_settings.loading_badge_path,
        m_run_settings.loading_screen_path);
    m_stages = read_timeline_stages(configuration.select_node("//TimelineStages").node());
    m_next_stage = 0;
    check_stage_counts(m_stages, m_loading_screens, m_run_settings.draw_loading_screen);
}

void timeline_test::init() {}

void timeline_test::run() {
    m_cancelled = false;
    notify(progress::run_started);
    // Nothing is loaded after a failed, cancelled or missing "singleinit": the run fails
    // instead of playing a stage that is not there.
    if (!m_failed) {
        m_result.set_error("No stage is loaded.");
    }
    m_failed = true;
    m_result.text = zero_result_text;
    notify(progress::stage_ended);
}

void timeline_test::deinit() { detach_debug_log(); }

timeline_test::~timeline_test() {
    try {
        detach_debug_log();
    } catch (...) {
        // Nothing may leave a destructor; the logger keeps the formatter alive meanwhile.
    }
}

void timeline_test::attach_debug_log() {
    const std::string path = read_string_setting(m_settings, "log_path", "");
    const std::wstring folder =
        path.empty() ? vyre::documents_folder(L"Qorvex\\debug_log") : vyre::from_utf8(path);
    detach_debug_log();
    m_debug_log = create_debug_log_formatter(folder);
    vyre::logging::global_logger().attach(m_debug_log);
}

void timeline_test::detach_debug_log() {
    if (!m_debug_log) return;
    vyre::logging::global_logger().detach(m_debug_log);
    m_debug_log.reset();
}

std::unique_ptr<vyre::logging::text_writer> timeline_test::create_debug_log(
    const std::wstring& folder, const std::wstring& extension) {
    try {
        const std::filesystem::path base =
            folder.empty() ? std::filesystem::path(vyre::documents_folder(L"Qorvex\\Logs"))
                           : std::filesystem::path(folder);
        const std::wstring suffix = L"." + extension;
        std::filesystem::path candidate = base / (L"WorkloadDebugLog" + suffix);
        // A dangling link or a folder of that name occupies the name as much as a file.
        for (unsigned number = 1; std::filesystem::symlink_status(candidate).type() !=
                                  std::filesystem::file_type::not_found;
             ++number) {
            candidate = base / (L"WorkloadDebugLog" + std::to_wstring(number) + suffix);
        }
        return std::make_unique<vyre::logging::text_file_writer>(
            std::filesystem::absolute(candidate).wstring(), false);
    } catch (const std::exception&) {
        throw vyre::exceptions::any_error("Log creation failed.");
    }
}

std::shared_ptr<vyre::logging::html_formatter> timeline_test::create_debug_log_formatter(
    const std::wstring& folder) {
    return std::make_shared<vyre::logging::html_formatter>(create_debug_log(folder, L"html"));
}

void timeline_test::cancel() { m_cancelled = true; }

bool timeline_test::is_cancelled() const { return m_cancelled; }

bool timeline_test::has_failed() const { return m_failed; }

vyre::ui::workload_result timeline_test::result() const { return m_result; }

const char* timeline_test::error_message() const { return m_result.detail.c_str(); }

// A refused document must not leave half its settings behind for a later "singleinit".
void timeline_test::refuse_settings(const std::string& reason) {
    m_settings.reset();
    m_window_message_id = 0;
    m_result.detail = reason;
}

bool timeline_test::apply_settings(const std::string& document) {
    m_settings.reset();
    const pugi::xml_parse_result parsed =
        m_settings.load_buffer(document.data(), document.size(), pugi::parse_default,
                               pugi::encoding_utf8);
    if (!parsed) {
        refuse_settings(vyre::format_message("%1% (offset %2%)", parsed.description(), parsed.offset));
        return false;
    }
    try {
        m_window_message_id = read_int_setting(m_settings, "window_message_id", 0);
    } catch (const std::exception& error) {
        refuse_settings(error.what());
        return false;
    }
    return true;
}

void timeline_test::notify(progress code) const {
    win32::SendNotifyMessageW(win32::HWND_BROADCAST, m_window_message,
                              static_cast<win32::WPARAM>(static_cast<std::intptr_t>(m_window_message_id)),
                              static_cast<win32::LPARAM>(code));
}

} // namespace graphics_test
