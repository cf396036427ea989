#pragma once
// What tests may see and steer of the software Direct3D 11 device; engine code never
// includes this. Failures of single calls are armed with win32::faults::fail_next for
// "D3D11CreateDevice", "CreateDeferredContext", "Map" and "FinishCommandList".
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/d3d11_info_queue.h"

namespace win32::d3d11 {
class device_state;
}

namespace win32::d3d11_test {

// The runtime devices are created on: read by D3D11CreateDevice, fixed per device.
struct runtime_options {
    bool has_11_1 = true;
    D3D_FEATURE_LEVEL max_level = D3D_FEATURE_LEVEL_11_1;
    BOOL driver_command_lists = TRUE;
    BOOL constant_buffer_offsetting = TRUE;
    // Without driver command lists the runtime emulates them, and a deferred context that
    // rebinds the constant buffer already in a slot keeps its old window.
    bool emulated_list_offset_quirk = true;
    // Map(WRITE_DISCARD) fills the memory with 0xCD first, so that readers of discarded
    // data show.
    bool strict_discard = false;
};
void set_runtime(const runtime_options& options);
runtime_options runtime();
// The default runtime again.
void reset_runtime();

unsigned create_device_calls();

struct message {
    D3D11_MESSAGE_SEVERITY severity;
    std::string id;
    std::string description;
};

// A device's record, which outlives the device: the live-object count after the device
// is gone shows any missing Release.
class device_observer {
public:
    explicit device_observer(ID3D11Device* device);
    ~device_observer();

    // Device children alive, over every kind.
    int live_objects() const;
    std::vector<message> messages() const;
    // Messages of error or corruption severity, and of warning severity.
    int error_count() const;
    int warning_count() const;
    void clear_messages();
    // Runs the debug tier's checks as if the device had been made with the debug flag.
    void force_debug(bool on);
    // Every message throws message_error from the call that raises it.
    void set_throw_on_message(bool on);

private:
    std::shared_ptr<d3d11::device_state> m_state;
};

struct message_error : std::exception {
    explicit message_error(message m) : raised(std::move(m)) {}
    const char* what() const noexcept override { return raised.id.c_str(); }
    message raised;
};

struct context_counters {
    UINT64 draws_recorded = 0;
    // On the immediate context: draws run, direct and replayed.
    UINT64 draws_executed = 0;
    UINT64 lists_executed = 0;
    UINT64 maps = 0;
    UINT64 flushes = 0;
    UINT64 discards = 0;
};
context_counters counters(ID3D11DeviceContext* context);

// The calls a context receives, one text each ("PSSetConstantBuffers1(0, 2)"); off until
// enabled. Replayed commands are not logged again.
void enable_call_log(ID3D11DeviceContext* context, bool on);
std::vector<std::string> take_call_log(ID3D11DeviceContext* context);

// The state one executed draw saw, on the immediate context.
struct constant_window {
    const void* buffer = nullptr;
    UINT first = 0;  // in 16-byte constants
    UINT count = 0;  // 0: the whole buffer

    friend bool operator==(const constant_window&, const constant_window&) = default;
    friend auto operator<=>(const constant_window&, const constant_window&) = default;
};

struct draw_record {
    bool indexed = false;
    UINT count = 0;
    UINT start = 0;
    INT base_vertex = 0;
    const void* vertex_shader = nullptr;
    const void* pixel_shader = nullptr;
    const void* input_layout = nullptr;
    D3D_PRIMITIVE_TOPOLOGY topology = 0;
    std::array<const void*, 4> vertex_buffers{};
    std::array<UINT, 4> strides{};
    const void* index_buffer = nullptr;
    std::array<constant_window, 4> vertex_constants{};
    std::array<constant_window, 4> pixel_constants{};
    std::array<const void*, 4> pixel_views{};
    std::array<const void*, 4> pixel_samplers{};
    std::array<const void*, 4> render_targets{};
    const void* depth_stencil = nullptr;
    D3D11_VIEWPORT viewport{};
    const void* rasterizer = nullptr;
    const void* depth_stencil_state = nullptr;
    UINT stencil_reference = 0;
    const void* blend = nullptr;
    std::array<float, 4> blend_factor{};
    UINT sample_mask = 0;

    friend bool operator==(const draw_record&, const draw_record&) = default;
};
// Keeps a record of every draw the immediate context executes while on.
void enable_draw_records(ID3D11DeviceContext* immediate, bool on);
std::vector<draw_record> take_draw_records(ID3D11DeviceContext* immediate);

// Runs inside every call the debug tier guards on this context, after the guard was
// entered; an empty function removes it. Lets a test hold a context busy on one thread.
void set_guarded_call_hook(ID3D11DeviceContext* context, std::function<void()> hook);

// Command memory a context has taken from its arena (chunks, all of one size).
std::size_t arena_chunks(ID3D11DeviceContext* context);

// The bytes of one subresource, with pending clears applied.
std::vector<std::byte> read_back(ID3D11Resource* resource, UINT subresource);

} // namespace win32::d3d11_test
