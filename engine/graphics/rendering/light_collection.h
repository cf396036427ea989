#pragma once
// The scene's lights with their shadow map: a depth texture array of one slice per light,
// the "depth" program and its per-item bindings, the light constants the colour pass
// reads and each light's depth constants. Records the depth pass on one thread, or makes
// the per-thread shadow tasks that record it on several.
#include <memory>
#include <vector>

#include "engine/core/math_matrix.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/light.h"
#include "engine/graphics/rendering/owned_view.h"
#include "engine/graphics/viewport.h"

namespace vyre {
class globals;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {
class constant_buffer_ring;
class constant_stream_section;
class device;
class device_context;
class input_layout;
class parameter_binding_ring;
class resource_factory;
class shader_input_source_collection;
class shading_program;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class scene;
class shadow_map_rendering_task;

class light_collection {
public:
    // `sample_depth_inputs` is one item's depth collection, from which the depth program
    // learns its inputs. Throws graphics_error "At least one light is required" for none.
    light_collection(device& owner, const globals& registry, constant_buffer_ring& ring,
                     symbol_table& symbols, std::vector<std::shared_ptr<light>> lights,
                     int map_size, const shader_input_source_collection& sample_depth_inputs);
    ~light_collection();
    light_collection(const light_collection&) = delete;
    light_collection& operator=(const light_collection&) = delete;

    // Binds every item for every light into each slot of a new depth binding ring, after
    // an update of the scene with every group drawn whole.
    void prerecord(scene& target);
    // The single-threaded depth pass inside the caller's command list; advances the ring.
    void record_depth_pass(device_context& context);
    void write_light_constants(device_context& context);
    void fit_to_view(const math::matrix4& clip_to_world);
    std::shared_ptr<shadow_map_rendering_task> make_task(int light_index, int thread_index,
                                                         int thread_count);
    // Clears every slice to depth 1 on the immediate context.
    void clear_slices();

    int light_count() const { return static_cast<int>(m_lights.size()); }
    const std::vector<std::shared_ptr<light>>& lights() const { return m_lights; }
    const std::shared_ptr<texture>& shadow_texture() const { return m_shadow_texture; }
    native_depth_stencil_view slice_view(int light_index) const;
    // Light constants, shadow map and comparison sampler, as the render program reads them.
    const shader_input_source_collection& light_sources() const { return *m_light_sources; }
    const shader_input_source_collection& depth_sources(int light_index) const;
    const std::shared_ptr<shading_program>& depth_program() const { return m_depth_program; }
    // What the depth program was made from: light 0's and the sample item's depth inputs.
    const shader_input_source_collection& depth_program_inputs() const {
        return *m_depth_program_inputs;
    }
    input_layout* depth_layout() const { return m_depth_layout; }
    const input_layout_desc& depth_layout_desc() const { return m_depth_layout_desc; }
    // Null before prerecord.
    parameter_binding_ring* depth_bindings() const { return m_depth_bindings.get(); }
    const viewport& shadow_viewport_desc() const { return m_shadow_viewport_desc; }

private:
    void create_shadow_map(int map_size);
    void create_constants(constant_buffer_ring& ring);
    void create_depth_program(symbol_table& symbols,
                              const shader_input_source_collection& sample_depth_inputs);
    void bind_depth_entries(native_parameter_binding_table table);

    const globals* m_registry;
    device* m_device;
    resource_factory* m_factory;
    std::vector<std::shared_ptr<light>> m_lights;
    std::shared_ptr<texture> m_shadow_texture;
    std::vector<owned_view<native_depth_stencil_view>> m_slice_views;
    owned_view<native_shader_resource_view> m_shadow_view;
    viewport m_shadow_viewport_desc;
    std::unique_ptr<viewport_object> m_shadow_viewport;
    std::unique_ptr<constant_stream_section> m_light_section;
    std::unique_ptr<shader_input_source_collection> m_light_sources;
    std::vector<light_constants> m_light_records;
    std::vector<std::unique_ptr<constant_stream_section>> m_depth_sections;
    std::vector<std::unique_ptr<shader_input_source_collection>> m_depth_sources;
    input_layout_desc m_depth_layout_desc;
    input_layout* m_depth_layout = nullptr;
    std::unique_ptr<shader_input_source_collection> m_depth_program_inputs;
    std::shared_ptr<shading_program> m_depth_program;
    std::unique_ptr<parameter_binding_ring> m_depth_bindings;
    graphics::platform m_platform;
    int m_map_size;
    scene* m_scene = nullptr;
};

} // namespace vyre::graphics::rendering
