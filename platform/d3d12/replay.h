#pragma once
// The queue's stand-in for GPU work: it plays a batch's recorded commands against the
// state they find, moving bytes for copies, recording clears as fills, and checking every
// draw at the device's validation level. Checks that depend only on state that has not
// changed since the last draw are not run again. The caller holds the device's objects
// lock (shared) over the batch, so every resource found by address or id stays alive.
#include <array>
#include <string>
#include <vector>

#include "platform/d3d12/command_records.h"
#include "platform/d3d12/descriptor_heap.h"
#include "platform/d3d12/queue_log.h"

namespace win32::d3d12 {

class pipeline_state;
class root_signature;

class replayer {
public:
    replayer(device_state& state, queue_log& log);
    void run(const recording& commands);
    // Buffers and implicitly promoted textures decay to COMMON, as at the end of an
    // ExecuteCommandLists.
    void finish_batch();

private:
    struct root_argument {
        UINT64 value = 0;
        descriptor_heap* heap = nullptr;
        bool checked = false;
        UINT64 checked_epoch = 0;
    };

    void begin_list();
    void play(const record_header& header, const std::byte* payload);
    void report(const char* id, const std::string& text);
    bool use_state(resource& target, D3D12_RESOURCE_STATES needed, bool may_promote);
    void touch(resource& target);

    void barrier(const barrier_record& record);
    void copy_states(resource& to, resource& from, const char* call);
    void copy_buffer(const copy_buffer_record& record);
    void copy_texture(const copy_texture_record& record);
    void clear_render_target(const clear_render_target_record& record);
    void clear_depth_stencil(const clear_depth_stencil_record& record);
    void vertex_buffer(const vertex_buffer_record& record);
    void index_buffer(const index_buffer_record& record);
    void draw(const draw_record& record);

    bool check_pipeline();
    void check_targets();
    void check_constants();
    void check_tables();
    void check_table_entry(const root_argument& argument, UINT offset, descriptor_kind kind,
                           bool comparison, const std::string& what);
    resource* buffer_at(D3D12_GPU_VIRTUAL_ADDRESS address);

    device_state& m_state;
    queue_log& m_log;
    bool m_logging;
    bool m_validates;
    bool m_full;
    // Where in which list: for messages.
    UINT64 m_list = 0;
    UINT m_command = 0;

    pipeline_state* m_pipeline = nullptr;
    root_signature* m_root = nullptr;
    std::array<root_argument, 64> m_arguments{};
    UINT64 m_set_arguments = 0;
    descriptor_heap* m_resource_heap = nullptr;
    descriptor_heap* m_sampler_heap = nullptr;
    UINT m_vertex_slots = 0;
    index_buffer_record m_index{};
    set_render_targets_record m_targets{};
    D3D_PRIMITIVE_TOPOLOGY m_topology = 0;
    // Bumped whenever a resource changes state: cached checks of states rerun then.
    UINT64 m_epoch = 1;
    UINT64 m_targets_checked = 0;
    bool m_pipeline_checked = false;
    resource* m_last_buffer = nullptr;

    std::vector<resource*> m_touched;
    UINT64 m_draws = 0;
    UINT64 m_indexed = 0;
    UINT64 m_barriers = 0;
    UINT64 m_copied = 0;
};

// Whether an implicit promotion from COMMON can reach `state` for this resource.
bool promotable(const resource& target, D3D12_RESOURCE_STATES state);

} // namespace win32::d3d12
