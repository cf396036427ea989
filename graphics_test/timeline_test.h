#pragma once
// The workload of this program: the Tessarin draw-call test.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/globals.h"
#include "engine/core/html_formatter.h"
#include "engine/core/profiler.h"
#include "engine/core/symbol_table.h"
#include "engine/core/text_writer.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/threading_config.h"
#include "engine/ui/loading_screen_description.h"
#include "engine/ui/settings_listener.h"
#include "engine/ui/timeline_stage.h"
#include "engine/ui/workload.h"
#include "graphics_test/graphics_session.h"
#include "graphics_test/run_settings.h"
#include "platform/types.h"

namespace vyre {
class timer;
}

namespace vyre::graphics {
class concurrency_tools;
namespace assets {
class texture_loader;
}
namespace tools {
struct multi_gpu_info;
class vertex_buffer_pool;
} // namespace tools
} // namespace vyre::graphics

namespace player::ui {
class win32_message_pump;
}

namespace graphics_test {

class timeline_test_window_contents;

// What a failed or cancelled run reports.
inline constexpr const char* zero_result_text =
    "<workload_result>\n    <primary_result unit=\"FPS\">0</primary_result>\n</workload_result>";

// Progress codes of the host notifications.
enum class progress : int {
    init_started = 0,
    init_done = 1,
    run_started = 2,
    stage_ended = 3,
    next_stage_loading = 4,
    next_stage_loaded = 5,
    next_stage_running = 6,
    run_ended = 7,
};

class timeline_test : public vyre::ui::workload {
public:
    // The listener is not owned and may be null.
    explicit timeline_test(vyre::ui::settings_listener* listener);
    // Detaches the debug log from the global logger if deinit did not.
    ~timeline_test() override;
    timeline_test(const timeline_test&) = delete;
    timeline_test& operator=(const timeline_test&) = delete;

    // The debug log's file: "WorkloadDebugLog.<extension>" in `folder` (empty: the documents
    // folder's "Qorvex/Logs"), or the first of "WorkloadDebugLog1", "WorkloadDebugLog2", ...
    // that nothing occupies yet. The writer creates folder and file on its first write.
    // Any failure is any_error "Log creation failed.".
    static std::unique_ptr<vyre::logging::text_writer> create_debug_log(
        const std::wstring& folder, const std::wstring& extension);
    static std::shared_ptr<vyre::logging::html_formatter> create_debug_log_formatter(
        const std::wstring& folder);

    void init_synchronous() override;
    void init() override;
    void run() override;
    void deinit() override;
    void cancel() override;
    bool is_cancelled() const override;
    bool apply_settings(const std::string& document) override;
    bool has_failed() const override;
    vyre::ui::workload_result result() const override;
    const char* error_message() const override;

    int window_message_id() const { return m_window_message_id; }
    const vyre::globals& registry() const { return m_registry; }
    win32::UINT window_message() const { return m_window_message; }

    // Tests make the device and window of their own; the program's are the default.
    void set_session_factory(session_factory make_session) { m_make_session = std::move(make_session); }
    graphics_session* session() { return m_session.get(); }
    const std::shared_ptr<timeline_test_window_contents>& stage_contents() const { return m_stage_contents; }
    std::size_t next_stage() const { return m_next_stage; }
    bool windowed() const { return m_windowed; }

private:
    void initialise();
    void load_feature_configuration();
    void create_task_system();
    void create_graphics();
    // Loads the stage at the next index into a new player behind the loading screen, and
    // shows it.
    void load_stage();
    void play_stages(const vyre::timer& clock);
    bool advance_to_next_stage();
    void write_result(const vyre::timer& performance, const vyre::timer& system);
    void write_failure_detail();
    // Records a caught error as init_synchronous reports it: cancelled for the abort key,
    // failed with a text for everything else.
    void record_failure();
    void release_stage_contents();
    void release_graphics();
    void release_services();
    void notify(progress code) const;
    void refuse_settings(const std::string& reason);
    void attach_debug_log();
    void detach_debug_log();

    // Declared first, so they are released last.
    pugi::xml_document m_settings;
    vyre::globals m_registry;
    vyre::symbol_table m_symbols;
    vyre::dummy_profiler m_profiler;
    vyre::graphics::platform m_platform = vyre::graphics::platform::directx11;
    vyre::graphics::constant_buffer_ring_size m_ring_size{0};
    std::unique_ptr<vyre::graphics::threading_config> m_threading;
    std::unique_ptr<vyre::graphics::concurrency_tools> m_concurrency;
    std::unique_ptr<vyre::graphics::tools::multi_gpu_info> m_gpus;
    vyre::ui::settings_listener* m_listener;
    win32::UINT m_window_message;
    int m_window_message_id = 0;
    run_settings m_run_settings;
    std::vector<vyre::ui::loading_screen_description> m_loading_screens;
    std::vector<vyre::ui::timeline_stage> m_stages;
    std::size_t m_next_stage = 0;
    bool m_windowed = false;
    vyre::ui::workload_result m_result;
    session_factory m_make_session = create_graphics_session;
    // Released in reverse: the stage first, the device last.
    std::unique_ptr<graphics_session> m_session;
    std::unique_ptr<vyre::graphics::assets::texture_loader> m_texture_loader;
    std::unique_ptr<vyre::graphics::tools::vertex_buffer_pool> m_vertex_buffers;
    std::unique_ptr<player::ui::win32_message_pump> m_pump;
    std::shared_ptr<timeline_test_window_contents> m_stage_contents;
    std::shared_ptr<vyre::logging::html_formatter> m_debug_log;
    bool m_cancelled = false;
    bool m_failed = false;
};

} // namespace graphics_test
