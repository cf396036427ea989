#pragma once
// Draws textured rectangles with the "textured_rectangle" program: texture times
// (1, 1, 1, alpha), blended with straight alpha, no depth, no culling that matters (every
// rectangle is clockwise on screen). It draws inside whatever render pass is open and
// never clears state, begins a pass, transitions a resource or updates a buffer through
// the device, so it can draw after another renderer in the same pass.
//
// Per-draw constants (matrix and alpha) without rebinding per frame: on Vulkan and
// Direct3D 12 every logical entry owns R physical table entries (R the frames in flight of
// the registered ring size), each with its own 256-byte window of one shared buffer, bound
// once; each draw of the entry writes the next of its R windows. On Direct3D 11 each entry
// has its own buffer, written with a discarding map that the runtime renames.
//
// Bound: each logical entry may be drawn at most once per presented frame. Its windows
// then come round again only after R frames, by which time the back-ends have waited for
// the frame that read them.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/buffer.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/shading_program.h"

namespace vyre {
class globals;
}

namespace vyre::graphics {
class device_context;
class input_layout;
class sampler;
class standard_states;
class vertex_buffer;
} // namespace vyre::graphics

namespace vyre::graphics::tools {

class static_textured_2d_rectangle_collection;

class textured_rectangle_renderer {
public:
    static constexpr std::uint32_t all_rectangles = std::numeric_limits<std::uint32_t>::max();

    // The device, platform, ring size and symbol table come from the registry. Throws
    // graphics_error when one is missing, for fewer than one entry, and on platform 4
    // (plain GLSL), for which there is no shader text.
    textured_rectangle_renderer(const globals& registry, int entries);
    // Releases the table, then the program and the buffers, all through the device.
    ~textured_rectangle_renderer();
    textured_rectangle_renderer(const textured_rectangle_renderer&) = delete;
    textured_rectangle_renderer& operator=(const textured_rectangle_renderer&) = delete;

    // Both only store; the constants are written by each draw.
    void set_alpha(float alpha);
    // Sixteen floats as the shader reads them (see reference_to_clip).
    void set_reference_to_view_clip(const float matrix[16]);
    // The texture view the next bind_parameters samples. Named after the operation the
    // HUD calls, though what it takes is a texture, not a constant section.
    void set_constant_section(native_shader_resource_view texture);

    // Binds the entry's table entries to the stored texture and their constant windows.
    // The collection takes no part: its vertex buffer is set when drawing. Throws
    // graphics_error for an entry outside the constructor's count.
    void bind_parameters(const static_textured_2d_rectangle_collection& collection, int entry);
    void bind_parameters(int entry);

    // Draws `count` rectangles of the collection from `first_rectangle` (as many as it
    // holds); nothing when that range is empty.
    void draw(device_context& context, const static_textured_2d_rectangle_collection& collection,
              int entry = 0, std::uint32_t first_rectangle = 0,
              std::uint32_t count = all_rectangles);
    // Draws vertices of a stream buffer, addressed by first vertex.
    void draw(device_context& context, const vertex_buffer& vertices, std::uint32_t first_vertex,
              std::uint32_t vertex_count, int entry);

    int entry_count() const { return m_entries; }
    // Physical table entries per logical entry.
    int windows_per_entry() const { return m_windows; }
    native_parameter_binding_table table() const { return m_table; }

private:
    void make_constants();
    void make_program(const globals& registry);
    std::unique_ptr<shader_input_source_collection> inputs_of(int physical) const;
    void check_entry(int entry) const;
    void write_constants(device_context& context, int physical);
    void set_state(device_context& context, native_buffer vertices);
    void draw_vertices(device_context& context, native_buffer vertices,
                       std::uint32_t first_vertex, std::uint32_t vertex_count, int entry);

    device* m_device;
    platform m_platform;
    int m_entries;
    int m_windows;
    std::shared_ptr<sampler> m_sampler;
    const standard_states* m_states;
    // Ring platforms: one buffer, one window per physical entry. Direct3D 11: one buffer
    // per entry.
    std::optional<buffer> m_shared_constants;
    std::vector<std::unique_ptr<constant_buffer>> m_constants;
    std::shared_ptr<shading_program> m_program;
    input_layout* m_input_layout = nullptr;
    native_parameter_binding_table m_table{};
    std::vector<std::unique_ptr<shader_input_source_collection>> m_bound;
    std::vector<int> m_next_window;
    native_shader_resource_view m_texture{};
    float m_alpha = 1.0f;
    float m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

} // namespace vyre::graphics::tools
