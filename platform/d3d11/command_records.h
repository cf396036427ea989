/*
 * Defines the plain structs that sit in command chunks behind a record_header. Their object
 * pointers are bare, with the references held by the reference set beside the chunks. With 8-byte
 * pointers, the `unused` fields fill the structs out to multiples of 8, so trailing pointer
 * entries start aligned.
 */
#pragma once
// The payloads of recorded commands. Each follows its record_header; variable-length ones
// are followed by `count` entries.
#include <array>
#include <memory>

#include "platform/d3d11/pipeline_state.h"

namespace win32::d3d11 {

struct range_record {
    UINT start;
    UINT count;
};

struct constant_buffers_record {
    UINT start;
    UINT count;
    UINT offsets;
    UINT unused;
};

struct object_record {
    IUnknown* object;
};

// Also serves a command without arguments: ClearState appends one with both fields zero.
struct value_record {
    UINT value;
    UINT unused;
};

struct index_buffer_record {
    buffer* bound;
    DXGI_FORMAT format;
    UINT offset;
};

struct render_targets_record {
    UINT count;
    UINT unused;
    depth_stencil_view* depth_stencil;
};

struct blend_record {
    blend_state* state;
    std::array<FLOAT, 4> factor;
    UINT sample_mask;
    UINT unused;
};

struct depth_stencil_record {
    depth_stencil_state* state;
    UINT stencil_reference;
    UINT unused;
};

struct draw_record_payload {
    UINT count;
    UINT start;
    INT base_vertex;
    UINT unused;
};

struct clear_render_target_record {
    render_target_view* view;
    std::array<FLOAT, 4> colour;
};

struct clear_depth_stencil_record {
    depth_stencil_view* view;
    UINT flags;
    FLOAT depth;
    UINT stencil;
    UINT unused;
};

// The entries that follow a record's fixed part.
template <class Entry, class Record>
Entry* entries_of(Record* record) {
    // Entries start right behind the fixed part: after an 8-byte range_record, 8-byte pointers lie
    // at payload bytes 8, 16 and so on. The bounds are not checked, so the room must have been
    // requested as `extra` when recording.
    return reinterpret_cast<Entry*>(reinterpret_cast<std::byte*>(record) + sizeof(Record));
}

template <class Entry, class Record>
const Entry* entries_of(const Record* record) {
    return reinterpret_cast<const Entry*>(reinterpret_cast<const std::byte*>(record) +
                                          sizeof(Record));
}

} // namespace win32::d3d11
