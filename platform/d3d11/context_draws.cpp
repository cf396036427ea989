// Draws: counting, the debug tier's draw-time checks and the records tests compare.
#include <algorithm>

#include "platform/d3d11/command_records.h"
#include "platform/d3d11/context.h"

namespace win32::d3d11 {
namespace {

// Bytes the shader can read through a binding: the window cut at the buffer's end.
UINT64 visible_bytes(const constant_binding& binding) {
    // The bound pointer is read unchecked, so validate_stage tests it for null before it calls
    // this.
    const UINT64 width = binding.bound->desc().ByteWidth;
    // Offsets and counts are in 16-byte constants. Widening to 64 bits before the multiplication
    // keeps a large offset from wrapping back inside the buffer.
    const UINT64 start = UINT64{binding.first} * 16;
    if (start >= width) return 0;
    // A count of zero means no window was given, so everything from the offset to the end is
    // visible.
    const UINT64 window = binding.count == 0 ? width : UINT64{binding.count} * 16;
    // With a 256-byte buffer, first 8 and count 16, the window is 256 bytes but starts at byte
    // 128, so 128 bytes are visible. The early return above keeps the subtraction from going below
    // zero.
    return std::min(window, width - start);
}

bool is_sampler(const shader_resource_binding& resource) { return resource.type == D3D_SIT_SAMPLER; }

// Covers what a shader reads through t registers, buffers included. A resource that is neither
// this nor a sampler is passed over by validate_stage.
bool is_texture(const shader_resource_binding& resource) {
    return resource.type == D3D_SIT_TEXTURE || resource.type == D3D_SIT_TBUFFER ||
           resource.type == D3D_SIT_STRUCTURED || resource.type == D3D_SIT_BYTEADDRESS;
}

const void* pointer_of(const void* object) { return object; }

} // namespace

void context::Draw(UINT vertex_count, UINT start_vertex) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) log_call("Draw(" + std::to_string(vertex_count) + ", " + std::to_string(start_vertex) + ")");
    // Counts the call on either kind of context. draws_executed moves in run_draw instead, so a
    // draw recorded into a list adds to it once for each replay of that list.
    ++m_counters.draws_recorded;
    const draw_call draw{false, vertex_count, start_vertex, 0};
    if (m_deferred) {
        record_draw(draw);
    } else {
        run_draw(draw);
    }
}

void context::DrawIndexed(UINT index_count, UINT start_index, INT base_vertex) {
    guard entered(*this);
    if (!entered) return;
    if (logging()) {
        log_call("DrawIndexed(" + std::to_string(index_count) + ", " + std::to_string(start_index) +
                 ", " + std::to_string(base_vertex) + ")");
    }
    ++m_counters.draws_recorded;
    const draw_call draw{true, index_count, start_index, base_vertex};
    if (m_deferred) {
        record_draw(draw);
    } else {
        run_draw(draw);
    }
}

// The indexed flag is not part of the payload. It travels as the command code, and replay_record
// rebuilds it from there, so the two codes must stay distinct.
void context::record_draw(const draw_call& draw) {
    *record<draw_record_payload>(draw.indexed ? command::draw_indexed : command::draw,
                                 shader_stage_index::vertex) = {draw.count, draw.start,
                                                                draw.base_vertex, 0};
}

// Both immediate draws and replayed ones end here, so the checks on a deferred draw run when its
// list is executed, against the state the replay has built up. The checks only report: a draw that
// fails them is still counted and still kept as a record.
void context::run_draw(const draw_call& draw) {
    ++m_counters.draws_executed;
    if (state().debug()) validate_draw(draw);
    if (m_draw_records) [[unlikely]] keep_draw_record(draw);
}

void context::validate_draw(const draw_call& draw) {
    // The state checks run once for a given state, even if they found errors, so a hundred draws
    // with the same missing sampler report it once. Whatever changes something validate_state
    // looks at must clear m_validated, as Map and Unmap do.
    if (!m_validated) {
        validate_state();
        m_validated = true;
    }
    // The range depends on the draw's own arguments, so it can't be covered by m_validated and is
    // checked for each indexed draw.
    if (draw.indexed) validate_index_range(draw);
}

void context::validate_state() {
    // The checks below need the vertex shader's reflection, so without a shader this one message
    // is all that is reported.
    if (m_state.vertex == nullptr) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_DRAW_VERTEX_SHADER_NOT_SET",
               "Draw: no vertex shader is bound");
        return;
    }
    const shader_container& vertex = m_state.vertex->interface();
    for (const auto& input : vertex.inputs) {
        if (is_generated_input(input)) continue;
        // Semantic names ignore case in Direct3D, so the name is put in upper case for the lookup:
        // a shader's "Position" finds the layout's "POSITION". The index must match as well.
        if (m_state.layout == nullptr || !m_state.layout->has(upper_case(input.semantic), input.index)) {
            report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_SHADER_LINKAGE_SEMANTICNAME_NOT_FOUND",
                   "Draw: the vertex shader reads " + input.semantic + std::to_string(input.index) +
                       ", which the bound input layout does not provide");
        }
    }
    if (m_state.layout != nullptr) {
        for (const auto& element : m_state.layout->elements()) {
            // The slot indexes the array directly, so a layout must hold only slots within its
            // bounds. Two elements that share an empty slot give two warnings.
            if (m_state.vertex_buffers[element.slot].bound == nullptr) {
                report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_VERTEX_BUFFER_NOT_SET",
                       "Draw: no vertex buffer in slot " + std::to_string(element.slot));
            }
        }
    }
    validate_stage(shader_stage_index::vertex, vertex);
    // Drawing without a pixel shader is valid, for instance when only depth is written, so a null
    // one is no error.
    if (m_state.pixel != nullptr) validate_stage(shader_stage_index::pixel, m_state.pixel->interface());
    validate_mapped();
}

// The stage picks the bindings and the shader gives the declarations, so the two arguments must
// belong together. Each declared slot is compared with what is bound there; bindings that the
// shader doesn't declare are ignored.
void context::validate_stage(shader_stage_index stage, const shader_container& shader) {
    const stage_bindings& bound = m_state.stage(stage);
    const std::string where_text = stage == shader_stage_index::vertex ? "vertex" : "pixel";
    for (const auto& buffer_reflection : shader.constant_buffers) {
        const UINT slot = buffer_reflection.bind_point;
        // A slot beyond the binding array is reported as not set, and testing it first keeps the
        // index in bounds.
        if (slot >= bound.constants.size() || bound.constants[slot].bound == nullptr) {
            report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_CONSTANT_BUFFER_NOT_SET",
                   "Draw: the " + where_text + " shader's constant buffer " + buffer_reflection.name +
                       " (b" + std::to_string(slot) + ") is not set");
        } else if (visible_bytes(bound.constants[slot]) < buffer_reflection.size) {
            // A shader buffer of 80 bytes behind a window of 4 constants sees only 64 bytes and
            // lands here. A window larger than the declaration is fine.
            report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_CONSTANT_BUFFER_TOO_SMALL",
                   "Draw: the window bound for " + buffer_reflection.name + " is smaller than its " +
                       std::to_string(buffer_reflection.size) + " bytes");
        }
    }
    for (const auto& resource : shader.resources) {
        // An array takes consecutive slots, so a bind point of 3 with a count of 4 checks slots 3
        // to 6. A count of zero checks nothing.
        for (UINT i = 0; i < resource.bind_count; ++i) {
            const UINT slot = resource.bind_point + i;
            if (is_sampler(resource)) {
                sampler_state* sampler = slot < bound.samplers.size() ? bound.samplers[slot] : nullptr;
                if (sampler == nullptr) {
                    report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_SAMPLER_NOT_SET",
                           "Draw: sampler s" + std::to_string(slot) + " (" + resource.name + ") is not set");
                } else if (sampler->is_comparison() !=
                           ((resource.flags & D3D_SIF_COMPARISON_SAMPLER) != 0)) {
                    // Reached for a mismatch in either direction: a comparison sampler where a
                    // plain one is declared, or the reverse.
                    report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_DRAW_SAMPLER_MISMATCH",
                           "Draw: the sampler in s" + std::to_string(slot) +
                               " is not of the kind (comparison or plain) the shader declares");
                }
            } else if (is_texture(resource)) {
                shader_resource_view* view = slot < bound.views.size() ? bound.views[slot] : nullptr;
                if (view == nullptr) {
                    report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_SHADERRESOURCEVIEW_NOT_SET",
                           "Draw: shader resource t" + std::to_string(slot) + " (" + resource.name +
                               ") is not set");
                } else if (resource.dimension != D3D_SRV_DIMENSION_UNKNOWN &&
                           view->desc().ViewDimension != resource.dimension) {
                    // Skipped when the reflection gives no dimension, since there is then nothing
                    // to compare with.
                    report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_DRAW_VIEW_DIMENSION_MISMATCH",
                           "Draw: the view in t" + std::to_string(slot) + " has dimension " +
                               std::to_string(view->desc().ViewDimension) + ", the shader declares " +
                               std::to_string(resource.dimension));
                }
            }
        }
    }
}

// Gathers one flag over the index buffer, vertex buffers, constant buffers and shader views, so
// several mapped resources still give a single message. Any mapped subresource counts, even one
// that the bound view doesn't cover.
void context::validate_mapped() {
    bool mapped = m_state.index_buffer != nullptr && m_state.index_buffer->storage().any_mapped();
    // Only slots below the limit are visited, so vertex_buffer_limit must stay above the highest
    // slot in use. The same holds for view_limit below.
    for (UINT i = 0; i < m_state.vertex_buffer_limit; ++i) {
        buffer* bound = m_state.vertex_buffers[i].bound;
        mapped = mapped || (bound != nullptr && bound->storage().any_mapped());
    }
    for (const stage_bindings& stage : m_state.stages) {
        for (const auto& constants : stage.constants) {
            mapped = mapped || (constants.bound != nullptr && constants.bound->storage().any_mapped());
        }
        for (UINT i = 0; i < stage.view_limit; ++i) {
            mapped = mapped || (stage.views[i] != nullptr && stage.views[i]->storage().any_mapped());
        }
    }
    if (mapped) {
        report(D3D11_MESSAGE_SEVERITY_ERROR, "DEVICE_DRAW_BOUND_RESOURCE_MAPPED",
               "Draw: a bound resource is mapped");
    }
}

void context::validate_index_range(const draw_call& draw) {
    if (m_state.index_buffer == nullptr) {
        report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_INDEX_BUFFER_NOT_SET",
               "DrawIndexed: no index buffer is bound");
        return;
    }
    const UINT64 index_bytes = m_state.index_format == DXGI_FORMAT_R32_UINT ? 4 : 2;
    // The sum is done in 64 bits so that a large start plus count can't wrap and pass. With 16-bit
    // indices, offset 100, start 10 and count 30, the end is 100 + 40 * 2 = 180: a buffer of 180
    // bytes passes, one of 179 warns.
    const UINT64 end = m_state.index_offset + (UINT64{draw.start} + draw.count) * index_bytes;
    if (end > m_state.index_buffer->desc().ByteWidth) {
        report(D3D11_MESSAGE_SEVERITY_WARNING, "DEVICE_DRAW_INDEX_BUFFER_TOO_SMALL",
               "DrawIndexed: indices " + std::to_string(draw.start) + " to " +
                   std::to_string(draw.start + draw.count) + " run past the index buffer's end");
    }
}

// Copies the state as it stands at this draw, so later binding calls don't alter the record. The
// caller has checked that m_draw_records is set.
void context::keep_draw_record(const draw_call& draw) {
    d3d11_test::draw_record r;
    r.indexed = draw.indexed;
    r.count = draw.count;
    r.start = draw.start;
    r.base_vertex = draw.base_vertex;
    r.vertex_shader = pointer_of(m_state.vertex);
    r.pixel_shader = pointer_of(m_state.pixel);
    r.input_layout = pointer_of(m_state.layout);
    r.topology = m_state.topology;
    // Only the first four slots of each kind are kept; a binding in slot 4 or above doesn't show
    // in the record.
    for (std::size_t i = 0; i < 4; ++i) {
        r.vertex_buffers[i] = m_state.vertex_buffers[i].bound;
        r.strides[i] = m_state.vertex_buffers[i].stride;
        for (std::size_t s = 0; s < 2; ++s) {
            // Stage 0 is the vertex stage and stage 1 the pixel stage, which ties this loop to the
            // order of m_state.stages.
            const constant_binding& c = m_state.stages[s].constants[i];
            (s == 0 ? r.vertex_constants : r.pixel_constants)[i] = {c.bound, c.first, c.count};
        }
        r.pixel_views[i] = m_state.stages[1].views[i];
        r.pixel_samplers[i] = m_state.stages[1].samplers[i];
        r.render_targets[i] = m_state.targets[i];
    }
    r.index_buffer = m_state.index_buffer;
    r.depth_stencil = m_state.depth_stencil;
    // With no viewport set, the record keeps its default one, so stale array contents are not
    // copied.
    if (m_state.viewport_count > 0) r.viewport = m_state.viewports[0];
    r.rasterizer = m_state.rasterizer;
    r.depth_stencil_state = m_state.depth_state;
    r.stencil_reference = m_state.stencil_reference;
    r.blend = m_state.blend;
    r.blend_factor = m_state.blend_factor;
    r.sample_mask = m_state.sample_mask;
    m_draw_records->push_back(r);
}

} // namespace win32::d3d11
