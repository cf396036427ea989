/*
 * Combines the bound pipeline state, test counters, a command writer and a reference set in one
 * object that stays immediate or deferred for life. A guard opens calls such as ClearState and can
 * refuse them; the work is then done by private functions, where assign changes object slots and
 * record reserves payload room in the writer. Ownership depends on the mode: immediate slots each
 * hold a reference of their own, while deferred slots borrow from the reference set. Writing an
 * object slot without assign would upset that balance.
 */
#pragma once
// The immediate and deferred device contexts. Each public call checks its arguments,
// drops redundant bindings and then either applies itself to the state (immediate) or
// appends a record (deferred). Executing a command list replays its records through the
// same apply functions, so counting and validation are the same for direct and replayed
// work. A context is used by one thread at a time; in the debug tier every call checks
// that no other thread is inside.
#include <atomic>
#include <functional>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d11/command_arena.h"
#include "platform/d3d11/command_list.h"
#include "platform/d3d11/pipeline_state.h"
#include "platform/d3d11/test_api.h"

namespace win32::d3d11 {

class context final : public device_child<ID3D11DeviceContext1> {
public:
    // `deferred` cannot change later, because assign and reset_state read it to decide who owns
    // the bound references. Each context makes a pool of its own, so recording contexts do not
    // compete for one lock.
    context(std::shared_ptr<device_state> state, bool deferred);
    ~context() override;

    // Without the 11.1 runtime there is no ID3D11DeviceContext1.
    HRESULT QueryInterface(REFIID riid, void** object) override;
    void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void PSSetShaderResources(UINT start, UINT count,
                              ID3D11ShaderResourceView* const* views) override;
    void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances,
                     UINT instance_count) override;
    void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
    void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances,
                     UINT instance_count) override;
    void DrawIndexed(UINT index_count, UINT start_index, INT base_vertex) override;
    void Draw(UINT vertex_count, UINT start_vertex) override;
    HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                D3D11_MAPPED_SUBRESOURCE* mapped) override;
    void Unmap(ID3D11Resource* resource, UINT subresource) override;
    void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void IASetInputLayout(ID3D11InputLayout* layout) override;
    void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers,
                            const UINT* strides, const UINT* offsets) override;
    void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
    void IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY topology) override;
    void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                            ID3D11DepthStencilView* depth_stencil) override;
    void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT sample_mask) override;
    void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencil_reference) override;
    void RSSetState(ID3D11RasterizerState* state) override;
    void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override;
    void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box,
                           const void* data, UINT row_pitch, UINT depth_pitch) override;
    void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) override;
    void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth,
                               UINT8 stencil) override;
    void ExecuteCommandList(ID3D11CommandList* list, BOOL restore_state) override;
    void ClearState() override;
    // Only counts the call, and logs it when the log is on; the bindings and the recorded commands
    // stay as they are.
    void Flush() override;
    D3D11_DEVICE_CONTEXT_TYPE GetType() override;
    HRESULT FinishCommandList(BOOL restore_state, ID3D11CommandList** list) override;
    void VSSetConstantBuffers1(UINT start, UINT count, ID3D11Buffer* const* buffers,
                               const UINT* first, const UINT* counts) override;
    void PSSetConstantBuffers1(UINT start, UINT count, ID3D11Buffer* const* buffers,
                               const UINT* first, const UINT* counts) override;
    void DiscardView(ID3D11View* view) override;

    // Test access.
    const d3d11_test::context_counters& counters() const { return m_counters; }
    // Switching on a log that is already on keeps its lines; switching it off discards them.
    void enable_call_log(bool on);
    std::vector<std::string> take_call_log();
    void enable_draw_records(bool on);
    std::vector<d3d11_test::draw_record> take_draw_records();
    // enter runs the hook on each admitted call once the count is raised, so a test can hold one
    // thread inside while another tries to enter. Outside the debug tier enter skips it.
    void set_guarded_call_hook(std::function<void()> hook) { m_hook = std::move(hook); }
    // Counts chunks newly allocated, not those reused, so it stops rising once recording runs
    // entirely on returned chunks.
    std::size_t arena_chunks() const { return m_pool->chunks_made(); }

private:
    class guard;
    // One form for indexed and plain draws, so that run_draw, record_draw, validate_draw and
    // keep_draw_record each need a single signature.
    struct draw_call {
        bool indexed;
        UINT count;
        UINT start;
        INT base_vertex;
    };

    // Entering and leaving a public call.
    bool enter();
    // Must pair with an enter that returned true. In the debug tier an extra call would take the
    // count to -1, and enter refuses every caller that does not find 0.
    void leave();
    // Writes through m_call_log unchecked, so test logging() first; that also avoids building the
    // text for nothing.
    void log_call(std::string text);
    bool logging() const { return m_call_log != nullptr; }
    void report(D3D11_MESSAGE_SEVERITY severity, const char* id, const std::string& text);
    std::string where() const;

    // Setting state, shared by direct calls and replay: true when anything changed.
    bool set_constant_buffers(shader_stage_index stage, UINT start, UINT count,
                              const constant_binding* bindings);
    bool set_shader_resources(shader_stage_index stage, UINT start, UINT count,
                              shader_resource_view* const* views);
    bool set_samplers(shader_stage_index stage, UINT start, UINT count,
                      sampler_state* const* samplers);
    bool set_vertex_shader(vertex_shader* shader);
    bool set_pixel_shader(pixel_shader* shader);
    bool set_input_layout(input_layout* layout);
    bool set_topology(D3D_PRIMITIVE_TOPOLOGY topology);
    bool set_vertex_buffers(UINT start, UINT count, const vertex_binding* bindings);
    bool set_index_buffer(buffer* bound, DXGI_FORMAT format, UINT offset);
    bool set_render_targets(UINT count, render_target_view* const* views,
                            depth_stencil_view* depth_stencil);
    bool set_blend(blend_state* state, const std::array<FLOAT, 4>& factor, UINT sample_mask);
    bool set_depth_stencil(depth_stencil_state* state, UINT stencil_reference);
    bool set_rasterizer(rasterizer_state* state);
    bool set_viewports(UINT count, const D3D11_VIEWPORT* viewports);
    void run_draw(const draw_call& draw);
    void clear_render_target(render_target_view* view, const std::array<FLOAT, 4>& colour);
    void clear_depth_stencil(depth_stencil_view* view, UINT flags, FLOAT depth, UINT8 stencil);
    void discard(ID3D11View* view);
    void reset_state();

    // The pointer slot `slot` of the state gets `object`: the immediate context moves its
    // reference, a deferred context lets its reference set hold one.
    template <class T>
    void assign(T*& slot, T* object);
    // The set ignores null and objects it already has, so an object bound a hundred times still
    // costs one reference.
    void keep(IUnknown* object);

    void constant_buffers_call(shader_stage_index stage, const char* name, UINT start,
                               UINT count, ID3D11Buffer* const* buffers, const UINT* first,
                               const UINT* counts);
    bool constant_windows_valid(UINT count, ID3D11Buffer* const* buffers, const UINT* first,
                                const UINT* counts);
    bool quirk_keeps_old_window(shader_stage_index stage, UINT start, UINT count,
                                const constant_binding* bindings) const;
    void force_unbound_hazards();
    bool is_output(ID3D11Resource* resource) const;

    // Recording (deferred contexts).
    template <class Payload>
    Payload* record(command code, shader_stage_index stage, std::size_t extra = 0);
    void record_draw(const draw_call& draw);
    void replay(const command_list& list);
    void replay_record(const record_header& header, const std::byte* payload);

    // Validation of draws (debug tier) and the records tests read.
    void validate_draw(const draw_call& draw);
    void validate_state();
    void validate_stage(shader_stage_index stage, const shader_container& shader);
    void validate_mapped();
    void validate_index_range(const draw_call& draw);
    void keep_draw_record(const draw_call& draw);

    HRESULT map_checked(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                        D3D11_MAPPED_SUBRESOURCE* mapped);
    void update_checked(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box,
                        const void* data, UINT row_pitch);

    const bool m_deferred;
    // Written on every call: kept on cache lines of their own, away from other contexts.
    alignas(64) pipeline_state m_state;
    d3d11_test::context_counters m_counters;
    bool m_validated = false;
    // 0 when free and 1 while a call is inside, briefly more while a refused call backs out.
    // Outside the debug tier enter and leave do not touch it.
    std::atomic<int> m_in_use{0};
    // Shared with the command lists, which may outlive the context and still have to return their
    // memory. It must stay declared before m_writer, whose initialiser copies it.
    std::shared_ptr<chunk_pool> m_pool;
    command_writer m_writer;
    // In a deferred context this owns the objects that m_state points to; the immediate context's
    // assign leaves it alone.
    reference_set m_references;
    // While a list replays: its number and the index of the running command.
    const command_list* m_replaying = nullptr;
    // where() reads it only while m_replaying is set.
    UINT64 m_replay_command = 0;
    // Null means logging is off; an empty vector means it is on with nothing logged yet.
    std::unique_ptr<std::vector<std::string>> m_call_log;
    std::unique_ptr<std::vector<d3d11_test::draw_record>> m_draw_records;
    std::function<void()> m_hook;
};

// Brackets one public call: construct it first, test it, and return at once if it is false.
// m_entered keeps a refused call from lowering the count that belongs to the thread still inside.
class context::guard {
public:
    explicit guard(context& owner) : m_owner(owner), m_entered(owner.enter()) {}
    ~guard() {
        if (m_entered) m_owner.leave();
    }
    // A copy would call leave twice for one enter.
    guard(const guard&) = delete;
    guard& operator=(const guard&) = delete;
    explicit operator bool() const { return m_entered; }

private:
    context& m_owner;
    bool m_entered;
};

// Builds a zeroed payload directly in chunk memory and returns it for the caller to fill. The
// `extra` bytes behind it are not cleared and may hold data from an earlier recording, so each
// entry must be written. Three 8-byte pointers after a range_record take 8 + 24 = 32 bytes, 40
// with the header. Chunks are reused without running destructors, so a payload must not own
// anything.
template <class Payload>
Payload* context::record(command code, shader_stage_index stage, std::size_t extra) {
    std::byte* at = m_writer.append(code, static_cast<std::uint16_t>(stage), sizeof(Payload) + extra);
    return new (at) Payload{};
}

context* as_context(ID3D11DeviceContext* context);

} // namespace win32::d3d11
