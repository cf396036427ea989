/*
 * Runs the draw-call test from a settings document to a result text. apply_settings has to come
 * first, then init_synchronous builds the thread pool, the device and the first stage, run plays
 * the stages in turn on the calling thread, and deinit frees the graphics. These steps share
 * m_cancelled, m_failed and m_result: errors met while loading end up there through
 * record_failure, and write_result picks the score or the zero text by them. notify broadcasts the
 * progress to other windows along the way.
 */
#include "graphics_test/timeline_test.h"

#include <filesystem>
#include <string>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/core/documents_folder.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/load_xml_file.h"
#include "engine/core/logger.h"
#include "engine/core/processor_info.h"
#include "engine/core/progress_report.h"
#include "engine/core/text_file_writer.h"
#include "engine/core/timer.h"
#include "engine/core/utf8.h"
#include "engine/graphics/device.h"
#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "engine/graphics/vertex_buffer_pool.h"
#include "engine/ui/focus_lost.h"
#include "engine/ui/loading_screen.h"
#include "engine/ui/timeline_player.h"
#include "engine/ui/user_abort.h"
#include "engine/ui/window.h"
#include "graphics_test/feature_configuration.h"
#include "graphics_test/result_text.h"
#include "graphics_test/settings_readers.h"
#include "graphics_test/thread_count.h"
#include "graphics_test/timeline_test_window_contents.h"
#include "platform/window_messages.h"
#include "player/ui/win32_message_pump.h"

namespace graphics_test {

// Windows gives the same message number to each program that registers the same string, which lets
// a host recognise the broadcasts of notify.
timeline_test::timeline_test(vyre::ui::settings_listener* listener)
    : m_listener(listener), m_window_message(win32::RegisterWindowMessageW(L"QorvexTessarinMessage")) {
    m_registry.set<vyre::symbol_table>(&m_symbols);
    m_registry.set<vyre::profiler>(&m_profiler);
}

void timeline_test::init_synchronous() {
    try {
        initialise();
    } catch (...) {
        record_failure();
    }
    // load_stage can set m_failed for a window error without throwing, so the flags are tested
    // here and not in the catch. With the contents gone, run finds no stage to play, even though
    // it clears m_cancelled.
    if (m_cancelled || m_failed) {
        release_stage_contents();
    }
    if (m_failed) {
        vyre::logging::log(m_result.detail);
    }
}

void timeline_test::record_failure() {
    // Rethrows the exception being handled to sort it by type, so this may be called only from
    // within a catch block; with no active exception the bare throw ends the program. The specific
    // types must stand before std::exception, or a handler for a base type could take them first.
    try {
        throw;
    } catch (const vyre::ui::events::user_abort&) {
        // No error text is stored, and m_failed is left alone. A run that is cancelled but not
        // failed gets the zero text with code 0.
        m_cancelled = true;
    } catch (const vyre::ui::events::focus_lost& error) {
        m_result.set_error(error.what());
        m_failed = true;
    } catch (const vyre::dxgi::create_swap_chain_status_occluded&) {
        m_result.set_error("Full-screen mode is unavailable. Close all background programs.");
        m_failed = true;
    } catch (const std::exception& error) {
        m_result.set_error(error.what());
        m_failed = true;
    } catch (...) {
        m_result.set_error("Unknown exception");
        m_failed = true;
    }
}

void timeline_test::initialise() {
    // A second "singleinit" starts over: what the first one made goes first, the old
    // worker pool before the new one takes its thread indices.
    release_graphics();
    detach_debug_log();
    release_services();
    notify(progress::init_started);
    const std::string archive = read_string_setting(m_settings, "ux_dat_path", "");
    // An absent setting reads as "" just like an empty one, and the listener is not called for
    // either.
    if (m_listener != nullptr && !archive.empty()) {
        m_listener->on_ux_dat_path(archive);
    }
    // Attached before the run settings are read, so that the log also receives what the following
    // steps write, such as the thread count.
    if (read_bool_setting(m_settings, "enable_debug_log", false)) {
        attach_debug_log();
    }
    m_run_settings = read_run_settings(m_settings);
    m_platform = m_run_settings.platform;
    // The registry is filled before create_graphics, because the session factory is handed the
    // registry.
    m_registry.set<vyre::graphics::platform>(&m_platform);
    load_feature_configuration();
    create_task_system();
    create_graphics();
    // load_stage passes the pump to the loading screen, so it has to exist by then.
    m_pump = std::make_unique<player::ui::win32_message_pump>();
    load_stage();
    // Skipped when a step above throws, but still sent when load_stage has only recorded a window
    // failure.
    notify(progress::init_done);
}

void timeline_test::create_task_system() {
    const vyre::processor_info processors;
    const thread_choice threads = choose_threads(m_run_settings, processors.logical_count(), processors.core_count());
    vyre::logging::log(vyre::format_message("Threads: %1% (%2%)", threads.count,
                                            threads.multithreaded ? "multi-threaded" : "single-threaded"));
    m_threading = std::make_unique<vyre::graphics::threading_config>(threads.count);
    // The flag is taken from the choice and not worked out from the count, since a count of 1 can
    // go with a true flag on Direct3D 11.
    m_threading->multithreaded = threads.multithreaded;
    m_registry.set<vyre::graphics::threading_config>(m_threading.get());
    m_concurrency = std::make_unique<vyre::graphics::concurrency_tools>(static_cast<std::uint64_t>(threads.count));
    m_registry.set<vyre::graphics::concurrency_tools>(m_concurrency.get());
    m_gpus = std::make_unique<vyre::graphics::tools::multi_gpu_info>(m_run_settings.gpu_count);
    m_registry.set<vyre::graphics::tools::multi_gpu_info>(m_gpus.get());
}

void timeline_test::create_graphics() {
    // The size is set before its address is registered and before the session is made, so both
    // routes give the same value.
    m_ring_size.value = constant_ring_size_for(m_platform);
    m_registry.set<vyre::graphics::constant_buffer_ring_size>(&m_ring_size);
    m_windowed = runs_windowed(m_run_settings);
    // The session comes before the texture loader and the vertex buffer pool, which are both built
    // on its device.
    m_session = m_make_session(session_request{m_run_settings, m_registry, m_ring_size.value});
    m_texture_loader =
        std::make_unique<vyre::graphics::assets::texture_loader>(m_run_settings.data_folder, m_session->device());
    m_registry.set<vyre::graphics::assets::texture_loader>(m_texture_loader.get());
    m_vertex_buffers = std::make_unique<vyre::graphics::tools::vertex_buffer_pool>(m_session->device());
}

void timeline_test::load_stage() {
    vyre::ui::window& window = m_session->window();
    // An index past the end makes at() throw, here and for the loading screens below; the callers'
    // record_failure turns that into a failed run.
    const vyre::ui::timeline_stage stage = m_stages.at(m_next_stage);
    // Stands in when no loading screen is drawn, so load has an object to report to either way. It
    // is declared outside the branch to live until load returns.
    vyre::null_progress_report quiet;
    vyre::progress_report* progress = &quiet;
    std::shared_ptr<vyre::ui::loading_screen> screen;
    if (m_run_settings.draw_loading_screen) {
        vyre::ui::loading_screen_description description = m_loading_screens.at(m_next_stage);
        // Set on a local copy, so the stored description stays as it was read. A stage length of
        // 300 gives 600 ticks.
        description.progress_bar_tick_count = 2 * stage.length;
        screen = std::make_shared<vyre::ui::loading_screen>(
            std::make_unique<vyre::ui::loading_screen_contents>(m_session->device(), m_registry, description), window,
            *m_pump, m_windowed);
        // The local shared_ptr keeps the screen alive until this function ends, whatever the
        // window does with its contents, so the progress pointer stays valid throughout load.
        window.set_contents(screen);
        window.invalidate();
        screen->show();
        progress = screen.get();
    }
    const std::filesystem::path timeline = m_run_settings.data_folder / "timelines/draw_call_test.txt";
    auto player = std::make_unique<vyre::ui::timeline_player>(m_registry, m_run_settings.draw_call_cap,
                                                              m_run_settings.first_frame);
    player->load(timeline.wstring(), m_run_settings.data_folder.wstring(), *progress, stage);
    // Moved on only after load has returned, so a load that throws leaves the index at the stage
    // that failed. While the first stage plays, the index is already 1.
    ++m_next_stage;
    m_stage_contents = std::make_shared<timeline_test_window_contents>(m_windowed, std::move(player));
    // Recorded and not thrown: the steps below still run, and the callers stop on m_failed
    // afterwards.
    if (window.has_failed()) {
        m_result.set_error(window.error_message());
        m_failed = true;
    }
    if (screen) {
        screen->hide();
    }
    // The session finishes the loading work before the window gets the new contents; on Vulkan
    // this is submit_and_wait.
    m_session->wait_after_load();
    window.set_contents(m_stage_contents);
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
    // select_node gives a null node when nothing matches, so a missing element reaches the reader
    // as an empty node and not as an error at this point.
    m_loading_screens = read_loading_screens(
        configuration.select_node("//LoadingScreens").node(),
        m_run_settings.initial_scene_loading_badge_path, m_run_settings.loading_badge_path,
        m_run_settings.loading_screen_path);
    m_stages = read_timeline_stages(configuration.select_node("//TimelineStages").node());
    // A repeated initialisation reads the lists anew and has to start at the first stage again.
    m_next_stage = 0;
    // The flag is passed along because load_stage takes a loading screen per stage only when they
    // are drawn.
    check_stage_counts(m_stages, m_loading_screens, m_run_settings.draw_loading_screen);
}

// Does nothing: the loading is done by init_synchronous.
void timeline_test::init() {}

namespace {

// The run loop pumps the window's messages once per pass and does nothing while the queue
// is empty: frames follow one another as fast as the device allows.
class idle_listener : public vyre::ui::message_pump_listener {
public:
    bool on_idle() override { return false; }
    void on_queue_drained() override {}
};

} // namespace

void timeline_test::run() {
    // Drops a cancel from before the run. One that stopped the loading still ends the run below,
    // since its stage was released.
    m_cancelled = false;
    // Both clocks start together, so that write_result can compare them at the end; the first one
    // also drives the players.
    const vyre::timer performance(vyre::timer::performance_counter);
    const vyre::timer system(vyre::timer::system_time);
    notify(progress::run_started);
    // Nothing is loaded after a failed, cancelled or missing "singleinit": the run fails
    // instead of playing a stage that is not there.
    if (m_failed || !m_stage_contents) {
        // A failure recorded earlier keeps its own text.
        if (!m_failed) {
            m_result.set_error("No stage is loaded.");
        }
        m_failed = true;
        m_result.text = zero_result_text;
        notify(progress::stage_ended);
        return;
    }
    play_stages(performance);
    notify(m_next_stage == 0 ? progress::stage_ended : progress::run_ended);
    write_result(performance, system);
}

void timeline_test::play_stages(const vyre::timer& clock) {
    vyre::ui::window& window = m_session->window();
    idle_listener idle;
    for (;;) {
        // Fetched again in each pass, because advance_to_next_stage destroys the contents and the
        // player with them. The reference must not be used after that call.
        vyre::ui::timeline_player& player = m_stage_contents->player();
        // The clock is not restarted between stages, so the time spent loading a later stage
        // counts too. An elapsed value of 2500 is passed as 2.5.
        player.update({clock.elapsed() / 1000.0, 1.0f});
        player.set_paused(m_stage_contents->pause_requested());
        bool finished = player.is_finished();
        // Both flags are or-ed in, so a cancel() or an earlier failure is not overwritten by
        // contents that saw no such event.
        m_cancelled = m_cancelled || m_stage_contents->abort_requested();
        m_failed = m_failed || m_stage_contents->stop_requested();
        if (!finished) {
            window.invalidate();
            m_pump->pump(idle);
        }
        // A stage that ended for its low frame rate ends the whole run. Otherwise a successful
        // advance turns finished to false and the loop goes on. With three stages the index is 3
        // during the last one, so nothing more is loaded.
        if (finished && !m_cancelled && !m_failed && m_next_stage < m_stages.size() &&
            player.finish_reason() != vyre::ui::end_reason::low_frame_rate) {
            finished = !advance_to_next_stage();
        }
        // Tested after the pump and a possible load, so a window error from either ends the loop
        // in this pass.
        m_failed = m_failed || window.has_failed();
        if (finished || m_cancelled || m_failed) {
            return;
        }
    }
}

// Returns false when the next stage could not be loaded; the failure is recorded as
// init_synchronous records it, and the run ends with the zero result.
bool timeline_test::advance_to_next_stage() {
    notify(progress::stage_ended);
    notify(progress::next_stage_loading);
    try {
        // The session waits first, because the GPU may still be using what the old contents own.
        // Then this object's reference and the window's both go, and only after that does the
        // session clear what it cached.
        m_session->before_contents_cleared();
        m_stage_contents.reset();
        m_session->window().clear_contents();
        m_session->after_contents_cleared();
        load_stage();
    } catch (...) {
        record_failure();
        return false;
    }
    notify(progress::next_stage_loaded);
    notify(progress::next_stage_running);
    return true;
}

void timeline_test::write_result(const vyre::timer& performance, const vyre::timer& system) {
    // Tested before the cancel, so a run that is both failed and cancelled reports the failure.
    if (m_failed) {
        m_result.text = zero_result_text;
        write_failure_detail();
        return;
    }
    // A stage change that broke off leaves no contents, and then there is no player to ask below.
    if (m_cancelled || !m_stage_contents) {
        m_result.text = zero_result_text;
        m_result.code = 0;
        return;
    }
    const vyre::ui::timeline_player& player = m_stage_contents->player();
    // The values come from the player of the last stage played. Both clocks are divided alike, so
    // 60000 becomes 60.0 before the comparison.
    const result_values values{player.last_draw_calls(), static_cast<double>(player.window_fps()),
                               time_deviation(performance.elapsed() / 1000.0, system.elapsed() / 1000.0)};
    m_result.text = format_result(result_names_of(m_run_settings.workload_name), values,
                                  m_session->vulkan_details(), player.monitoring_data());
    m_result.code = 0;
}

// The stop the contents saw names the failure best; a window that failed in an event
// handler names it next. Otherwise the detail recorded with the failure stays.
void timeline_test::write_failure_detail() {
    if (m_stage_contents && m_stage_contents->stop_requested()) {
        m_result.set_error(m_stage_contents->stop_reason());
    } else if (m_session && m_session->window().has_failed()) {
        m_result.set_error(m_session->window().error_message());
    }
}

// The thread pool, the settings and the result stay, so the result can still be read; the pool
// goes with the next initialisation or with this object.
void timeline_test::deinit() {
    release_graphics();
    detach_debug_log();
}

void timeline_test::release_stage_contents() {
    m_stage_contents.reset();
    // There is no session yet when initialisation failed early or never ran.
    if (m_session) {
        m_session->window().clear_contents();
    }
}

void timeline_test::release_graphics() {
    // The GPU must be idle before anything it may be using is freed. The rest goes from user to
    // used: contents, buffers and loader before the session that owns their device. Empty pointers
    // are harmless here, so this also works after a partial initialisation and when called twice.
    if (m_session) {
        m_session->wait_until_idle();
    }
    release_stage_contents();
    m_vertex_buffers.reset();
    m_registry.set<vyre::graphics::assets::texture_loader>(nullptr);
    m_texture_loader.reset();
    m_session.reset();
    m_pump.reset();
}

void timeline_test::release_services() {
    // Each entry is cleared before its object is freed, so the registry does not hold a dangling
    // pointer in between. This runs after release_graphics, because the session works with the
    // same registry.
    m_registry.set<vyre::graphics::tools::multi_gpu_info>(nullptr);
    m_gpus.reset();
    m_registry.set<vyre::graphics::concurrency_tools>(nullptr);
    m_concurrency.reset();
    m_registry.set<vyre::graphics::threading_config>(nullptr);
    m_threading.reset();
    m_registry.set<vyre::graphics::constant_buffer_ring_size>(nullptr);
}

timeline_test::~timeline_test() {
    try {
        release_graphics();
        detach_debug_log();
    } catch (...) {
        // Nothing may leave a destructor; the logger keeps the formatter alive meanwhile.
    }
}

void timeline_test::attach_debug_log() {
    const std::string path = read_string_setting(m_settings, "log_path", "");
    const std::wstring folder =
        path.empty() ? vyre::documents_folder(L"Qorvex\\debug_log") : vyre::from_utf8(path);
    // Detaching first keeps this object to one formatter on the logger. If creating the next one
    // throws, none is attached and m_debug_log is empty.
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
            // With WorkloadDebugLog.html and WorkloadDebugLog1.html present, the loop stops at
            // WorkloadDebugLog2.html.
            candidate = base / (L"WorkloadDebugLog" + std::to_wstring(number) + suffix);
        }
        // Made absolute now, because the file is created only on the first write and the working
        // folder may have changed by then.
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

// Only raises the flag; play_stages acts on it within a pass, so nothing is torn down here.
void timeline_test::cancel() { m_cancelled = true; }

bool timeline_test::is_cancelled() const { return m_cancelled; }

bool timeline_test::has_failed() const { return m_failed; }

vyre::ui::workload_result timeline_test::result() const { return m_result; }

// The pointer is good until the detail text changes or this object is destroyed.
const char* timeline_test::error_message() const { return m_result.detail.c_str(); }

// A refused document must not leave half its settings behind for a later "singleinit".
void timeline_test::refuse_settings(const std::string& reason) {
    m_settings.reset();
    m_window_message_id = 0;
    m_result.detail = reason;
}

bool timeline_test::apply_settings(const std::string& document) {
    m_settings.reset();
    // The encoding is fixed and not detected. load_buffer parses a copy of its own, so the
    // document string need not outlive the call.
    const pugi::xml_parse_result parsed =
        m_settings.load_buffer(document.data(), document.size(), pugi::parse_default,
                               pugi::encoding_utf8);
    if (!parsed) {
        refuse_settings(vyre::format_message("%1% (offset %2%)", parsed.description(), parsed.offset));
        return false;
    }
    try {
        // Read now because initialise needs it for its first notification. The other settings are
        // read only there, so their conversion errors appear as a failed initialisation and not as
        // a refused document.
        m_window_message_id = read_int_setting(m_settings, "window_message_id", 0);
    } catch (const std::exception& error) {
        refuse_settings(error.what());
        return false;
    }
    return true;
}

void timeline_test::notify(progress code) const {
    // Does not wait for windows of other threads to handle the message. The id travels in WPARAM
    // with its sign kept, so a receiver that casts it back to int gets -1 for -1.
    win32::SendNotifyMessageW(win32::HWND_BROADCAST, m_window_message,
                              static_cast<win32::WPARAM>(static_cast<std::intptr_t>(m_window_message_id)),
                              static_cast<win32::LPARAM>(code));
}

} // namespace graphics_test
