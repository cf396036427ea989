#pragma once
// Value handles through which GPU objects cross the device interfaces. Each holds one
// pointer whose meaning belongs to the back-end; null means "none". Every handle is its own
// type so that, say, a view cannot be passed where a texture is expected; the only implicit
// conversions are buffer/texture to resource and each view kind to the generic view.
#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

#define VYRE_NATIVE_HANDLE_BODY(name)                                                        \
    void* pointer = nullptr;                                                                 \
    explicit operator bool() const { return pointer != nullptr; }                           \
    friend bool operator==(const name&, const name&) = default;

struct native_resource {
    VYRE_NATIVE_HANDLE_BODY(native_resource)
};

struct native_buffer {
    VYRE_NATIVE_HANDLE_BODY(native_buffer)
    operator native_resource() const { return {pointer}; }
};

struct native_texture {
    VYRE_NATIVE_HANDLE_BODY(native_texture)
    operator native_resource() const { return {pointer}; }
};

// Any of the three view kinds, as destroy_view and discard_view take them.
struct native_view {
    VYRE_NATIVE_HANDLE_BODY(native_view)
};

struct native_render_target_view {
    VYRE_NATIVE_HANDLE_BODY(native_render_target_view)
    operator native_view() const { return {pointer}; }
};

struct native_depth_stencil_view {
    VYRE_NATIVE_HANDLE_BODY(native_depth_stencil_view)
    operator native_view() const { return {pointer}; }
};

struct native_shader_resource_view {
    VYRE_NATIVE_HANDLE_BODY(native_shader_resource_view)
    operator native_view() const { return {pointer}; }
};

struct native_sampler {
    VYRE_NATIVE_HANDLE_BODY(native_sampler)
};

struct native_viewport {
    VYRE_NATIVE_HANDLE_BODY(native_viewport)
};

struct native_framebuffer {
    VYRE_NATIVE_HANDLE_BODY(native_framebuffer)
};

struct native_command_buffer {
    VYRE_NATIVE_HANDLE_BODY(native_command_buffer)
};

struct native_shading_program {
    VYRE_NATIVE_HANDLE_BODY(native_shading_program)
};

// One table per frame slot of a parameter_binding_ring.
struct native_parameter_binding_table {
    VYRE_NATIVE_HANDLE_BODY(native_parameter_binding_table)
};

// Either shader stage, with its stage number, as destroy_shader takes it.
struct native_shader {
    VYRE_NATIVE_HANDLE_BODY(native_shader)
    shader_type type = shader_type::vertex;
};

// A shader of one stage: 0 vertex, 1 pixel (the shader_type numbers).
template <int Stage>
struct typed_native_shader {
    VYRE_NATIVE_HANDLE_BODY(typed_native_shader)
    operator native_shader() const { return {pointer, static_cast<shader_type>(Stage)}; }
};

using native_vertex_shader = typed_native_shader<0>;
using native_pixel_shader = typed_native_shader<1>;

#undef VYRE_NATIVE_HANDLE_BODY

} // namespace vyre::graphics
