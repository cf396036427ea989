/*
 * Stands in for the graphics device, its contexts, its resource factory and its feature level, so
 * that tests can check what was asked of them. Code under test works through the base interfaces,
 * and the test then reads the calls back as text. The device and its contexts keep separate logs:
 * resource creation and parameter binding are asked of the device, maps and draws of a context.
 * Contexts and the factory refer back to the device, so it must stay at one address and outlive
 * them. The options given at construction choose which capabilities are reported.
 */
#pragma once
// A device that records every call instead of drawing. Handles are distinct counters cast
// to pointers; state objects keep their descriptions; buffers get host memory so that maps
// return real addresses. Test-only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/feature_level.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/state_objects.h"

namespace vyre::graphics::testing {

// One recorded call: its name and its arguments as text ("create_buffer", "64 2 4 0 16 -").
struct recorded_call {
    std::string name;
    std::string arguments;

    // Compares both strings, so a test can match a whole call such as {"draw", "12 6"}. Arguments
    // are compared as text, and a different spelling of the same number would not match.
    friend bool operator==(const recorded_call&, const recorded_call&) = default;
};

// Keeps calls in the order they were added, so an index is also a position in time. Two logs share
// no order: a device call cannot be placed before or after a context call by comparing them.
class call_log {
public:
    void add(std::string name, std::string arguments = {});
    // Refers to the live list. A later add may move the entries and clear removes them, so copy
    // what has to survive further calls.
    const std::vector<recorded_call>& calls() const { return m_calls; }
    // This and named return copies, which stay as they were when the log grows or is cleared.
    std::vector<std::string> names() const;
    std::vector<recorded_call> named(const std::string& name) const;
    void clear() { m_calls.clear(); }

private:
    std::vector<recorded_call> m_calls;
};

// Handles print as their counter value, null as 0.
std::string text(const void* pointer);
// Takes any handle type with a pointer member. The cast to const void* matters: it makes the plain
// overload the better match, whereas a void* would pick this template again and fail to compile.
template <typename Handle>
std::string text(Handle handle) {
    return text(static_cast<const void*>(handle.pointer));
}

// The description is held by value, so it can be read after the caller's own is gone. Creation
// hands out the base type, so a test has to cast back to this one to reach desc. The two state
// types below work the same way.
struct recorded_blend_state : blend_state {
    explicit recorded_blend_state(const blend_desc& d) : desc(d) {}
    blend_desc desc;
};
struct recorded_rasterizer_state : rasterizer_state {
    explicit recorded_rasterizer_state(const rasterizer_desc& d) : desc(d) {}
    rasterizer_desc desc;
};
struct recorded_depth_stencil_state : depth_stencil_state {
    explicit recorded_depth_stencil_state(const depth_stencil_desc& d) : desc(d) {}
    depth_stencil_desc desc;
};

// Answers with fixed values except for two: constant buffer offsets, chosen at construction, and
// the back buffer format, which can be set later.
class recording_feature_level : public feature_level {
public:
    // The flag lets a test run code that chooses its path by supports_constant_buffer_offsets
    // through either branch.
    explicit recording_feature_level(bool constant_buffer_offsets)
        : m_constant_buffer_offsets(constant_buffer_offsets) {}

    std::uint32_t native_level() override { return 0; }
    bool reserved_capability() override { return false; }
    std::string name() override { return "recording"; }
    int shader_model_major() override { return 5; }
    int shader_model_minor() override { return 0; }
    bool supports_constant_buffer_offsets() override { return m_constant_buffer_offsets; }
    bool supports_command_lists() override { return true; }
    void set_back_buffer_format(std::uint32_t format) override { m_back_buffer_format = format; }
    std::uint32_t back_buffer_format() override { return m_back_buffer_format; }

private:
    bool m_constant_buffer_offsets;
    // Reported until set_back_buffer_format is called; the setter accepts any value unchecked.
    std::uint32_t m_back_buffer_format = 28;
};

// Declared early because the context and the factory hold references to the device, while the
// device in turn owns one of each.
class recording_device;

class recording_context : public device_context {
public:
    recording_context(recording_device& owner, bool is_deferred);

    void clear_state() override;
    void clear_render_target_view(native_render_target_view view, const float colour[4]) override;
    void clear_depth_stencil_view(native_depth_stencil_view view, std::uint32_t flags,
                                  float depth, std::uint8_t stencil) override;
    // Size and offset come last, so they also end the recorded arguments: " 0 5 0 192 96" reads as
    // subresource 0, type 5, flags 0, 192 bytes from byte 96.
    mapped_subresource map(native_resource resource, int subresource, map_type type,
                           std::uint32_t flags, int size, int offset) override;
    void unmap(native_resource resource, int subresource) override;
    void begin_command_list() override;
    void execute_command_list() override;
    void finish_command_list() override;
    void transition_for_binding(native_resource resource, std::uint32_t bind_flags) override;
    void transition_to_common(native_resource resource) override;
    void set_viewport(native_viewport viewport) override;
    void bind_program_parameters(native_parameter_binding_table table, int entry) override;
    void apply_pipeline_state() override;
    void apply_buffers() override;
    void draw(std::uint32_t vertex_count, std::uint32_t start_vertex) override;
    void draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                      int base_vertex) override;
    void execute_secondary_command_lists(std::uint32_t count,
                                         const graphics::native_command_buffer* buffers) override;
    void begin_render_pass(bool secondary_contents) override;
    void end_render_pass() override;
    bool uses_secondary_command_buffers() override;

    // Belongs to this context alone. Clearing it leaves the device's log and the logs of other
    // contexts as they are.
    call_log log;

private:
    // Not owned. A context from create_device_context belongs to the caller and must be released
    // before the device goes.
    recording_device& m_device;
};

class recording_factory : public resource_factory {
public:
    explicit recording_factory(recording_device& owner);

    std::shared_ptr<texture> load_texture(const std::filesystem::path& path, std::uint32_t format,
                                          int halve_count) override;

private:
    recording_device& m_device;
};

// Plain values with defaults, so a test names just what it changes. Both pointers are borrowed;
// the teardown log is written while the device is being destroyed and so must outlive it.
struct recording_device_options {
    bool constant_buffer_offsets = true;
    // Receives the device's log once the factory is gone, so tests can see the teardown.
    call_log* teardown_log = nullptr;
    // Where the memory statistics report goes; the global logger when null.
    logging::logger* logger = nullptr;
    // What every context answers to uses_secondary_command_buffers.
    bool secondary_command_buffers = false;
    // Contexts log render passes and secondary-list executions too; otherwise those calls
    // answer as the device layer's defaults do and record nothing.
    bool record_render_passes = false;
};

class recording_device : public device {
public:
    // Explicit, so an options value never turns into a device unnoticed. The default argument
    // gives a device with constant buffer offsets and without secondary command buffers or
    // recorded render passes.
    explicit recording_device(recording_device_options options = {});
    ~recording_device() override;

    void submit_executed() override;
    void submit_and_wait() override;
    // The return type is qualified because the method has the same name as the type and hides it
    // inside the class; resource_factory below needs the same. The pointer refers to a member and
    // must not be deleted.
    graphics::feature_level* feature_level() override { return &m_feature_level; }
    // The device keeps ownership. The object is a recording_context, so a test may cast the result
    // down to read its log.
    device_context* immediate_context() override { return m_immediate.get(); }
    std::unique_ptr<device_context> create_device_context() override;
    graphics::resource_factory* resource_factory() override { return m_factory.get(); }
    native_sampler create_sampler(const sampler_desc& desc) override;
    void destroy_sampler(native_sampler sampler) override;
    native_viewport create_viewport(const viewport& desc) override;
    void destroy_viewport(native_viewport native) override;
    std::unique_ptr<blend_state> create_blend_state(const blend_desc& desc) override;
    std::unique_ptr<rasterizer_state> create_rasterizer_state(const rasterizer_desc& desc) override;
    std::unique_ptr<depth_stencil_state> create_depth_stencil_state(
        const depth_stencil_desc& desc) override;
    native_depth_stencil_view create_depth_stencil_view(
        const native_resource& resource, const depth_stencil_view_desc* desc) override;
    native_render_target_view create_render_target_view(
        const native_resource& resource, const render_target_view_desc* desc) override;
    native_shader_resource_view create_shader_resource_view(
        const native_resource& resource, const shader_resource_view_desc* desc) override;
    native_pixel_shader create_pixel_shader(const std::string& source,
                                            const std::string& entry_point,
                                            const std::string& options,
                                            compilation_warning_mode mode) override;
    native_vertex_shader create_vertex_shader(const std::string& source,
                                              const std::string& entry_point,
                                              const std::string& options,
                                              compilation_warning_mode mode) override;
    native_shading_program create_shading_program(
        native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
        const shader_input_source_collection& inputs, const input_layout_desc& layout,
        bool colour_target, bool depth_buffer, bool alpha_blend) override;
    void destroy_shader(native_shader shader) override;
    void destroy_shading_program(native_shading_program program) override;
    const void* vertex_input_info(native_shading_program program) override;
    native_buffer create_buffer(const buffer_desc& desc, const subresource_data* initial) override;
    void update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size,
                       const void* data) override;
    native_texture create_texture(const texture_desc& desc,
                                  const subresource_data* initial) override;
    void destroy_buffer(native_buffer buffer) override;
    void destroy_texture(native_texture texture) override;
    void destroy_view(native_view view) override;
    native_parameter_binding_table create_parameter_binding_table(
        std::uint32_t entry_count, std::uint32_t kind, native_shading_program program) override;
    void destroy_parameter_binding_table(native_parameter_binding_table table) override;
    void bind_parameters_native(native_parameter_binding_table table,
                                shader_input_source_list inputs, native_shading_program program,
                                int entry) override;
    resource_memory_statistics& memory_statistics() override { return m_statistics; }

    // A fresh distinct handle value.
    void* next_handle();
    // The host memory behind a buffer made by create_buffer; null for other handles.
    std::vector<unsigned char>* buffer_bytes(native_resource resource);

    // Holds the calls made on the device itself. Setting up a fixture may already have added some,
    // so clear it before counting.
    call_log log;
    // The collection lists bind_parameters_native received, copied.
    std::vector<std::vector<const shader_input_source_collection*>> bound_inputs;

    // Contexts hold a reference to the device, and these two accessors let them ask for the
    // options it was built with.
    bool secondary_command_buffers() const { return m_secondary_command_buffers; }
    bool records_render_passes() const { return m_record_render_passes; }

private:
    bool m_secondary_command_buffers;
    bool m_record_render_passes;
    call_log* m_teardown_log;
    // Starts at zero, the value that stands for null in the log text.
    std::uintptr_t m_next_handle = 0;
    // Keyed by handle value. Map nodes do not move when other buffers are added or removed, so a
    // pointer from buffer_bytes stays valid until its own buffer's entry is erased.
    std::map<void*, std::vector<unsigned char>> m_buffers;
    resource_memory_statistics m_statistics;
    recording_feature_level m_feature_level;
    std::unique_ptr<recording_context> m_immediate;
    // Declared last, so by member order it is destroyed first, while the context, the statistics
    // and the buffer memory still exist.
    std::unique_ptr<recording_factory> m_factory;
};

} // namespace vyre::graphics::testing
