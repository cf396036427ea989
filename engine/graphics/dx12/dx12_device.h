#pragma once
// The Direct3D 12 device: the native device and its one DIRECT queue, the device's own
// command list (uploads and state changes) on a ring of 10 pairs, the four descriptor heaps
// with the shared descriptor tables, the 128 MiB upload ring, the immediate context, the
// feature level, the resource factory and the shader compiler. Constructed with the
// registry only; every slot that needs the native device throws dx12_error until
// `initialize` has run. Device operations run on the main thread; deferred contexts record
// on their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/device.h"
#include "engine/graphics/dx12/allocator_list_collection.h"
#include "engine/graphics/dx12/descriptor_heap.h"
#include "engine/graphics/dx12/descriptor_tables.h"
#include "engine/graphics/dx12/dx12_feature_level.h"
#include "engine/graphics/dx12/upload_buffer.h"
#include "engine/graphics/object_store.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/shader_bytecode.h"
#include "engine/graphics/viewport.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre {
class globals;
}

namespace vyre::logging {
class logger;
}

namespace vyre::graphics::dx12 {

class dx12_binding_table;
class dx12_device_context;
class dx12_resource_factory;
class dx12_shader_compiler;
struct dx12_program;
struct dx12_resource;
struct dx12_sampler;
struct dx12_view;

// The heaps' sizes. Render-target and depth-stencil views outlive stages (back buffers,
// pooled targets, shadow slices) and give their slot back when destroyed.
inline constexpr std::uint32_t render_target_heap_size = 64;
inline constexpr std::uint32_t depth_stencil_heap_size = 64;
inline constexpr std::uint32_t sampler_heap_size = 2048;
inline constexpr std::uint32_t online_heap_size = 1000000;
inline constexpr std::uint64_t upload_ring_size = 128 * 1024 * 1024;

class dx12_device : public device {
public:
    // `ring_size` is the upload ring's; tests make it small.
    explicit dx12_device(const globals* registry, std::uint64_t ring_size = upload_ring_size);
    ~dx12_device() override;

    // Driver type 5 (WARP) uses the WARP adapter, any other the default one. The levels are
    // tried in order; the debug flag turns on the debug layer first.
    void initialize(win32::D3D_DRIVER_TYPE driver_type, int level_count, const win32::D3D_FEATURE_LEVEL* levels,
                    bool debug);
    // Between stages: runs the device list and waits, rewinds the upload ring and the
    // shader-visible resource heap with its table cache. Render-target, depth-stencil and
    // sampler descriptors stay: views and tables that outlive the stage still use them.
    void reset_memory();

    win32::ID3D12Device* native() const { return m_native.get(); }
    win32::ID3D12CommandQueue* command_queue() const { return m_command_queue.get(); }
    // The device's own list, open between calls.
    win32::ID3D12GraphicsCommandList* command_list() const { return m_command_list; }
    descriptor_heap& sampler_heap() { return m_sampler_descriptor_heap; }
    descriptor_heap& online_heap() { return m_online_descriptor_heap; }
    descriptor_heap& render_target_heap() { return m_rtv_descriptor_heap; }
    descriptor_heap& depth_stencil_heap() { return m_dsv_descriptor_heap; }
    descriptor_tables& tables();
    upload_buffer& upload_ring() { return m_upload_buffer; }
    const allocator_list_collection& device_lists() const { return m_allocator_lists; }
    dx12_shader_compiler& shader_compiler();
    // A context's closed list, submitted by the next submit_executed after the device list.
    // Not synchronised: one thread hands over at a time, in the order the lists must run.
    void hand_over(executed_command_list executed);
    std::size_t pending_lists() const { return m_executed_command_lists.size(); }

    void submit_executed() override;
    void submit_and_wait() override;
    graphics::feature_level* feature_level() override { return &m_feature_level; }
    device_context* immediate_context() override;
    std::unique_ptr<device_context> create_device_context() override;
    graphics::resource_factory* resource_factory() override;
    native_sampler create_sampler(const sampler_desc& desc) override;
    void destroy_sampler(native_sampler sampler) override;
    native_viewport create_viewport(const viewport& desc) override;
    void destroy_viewport(native_viewport native) override;
    // Fixed-function state lives in the pipeline states: these return null.
    std::unique_ptr<blend_state> create_blend_state(const blend_desc& desc) override;
    std::unique_ptr<rasterizer_state> create_rasterizer_state(const rasterizer_desc& desc) override;
    std::unique_ptr<depth_stencil_state> create_depth_stencil_state(const depth_stencil_desc& desc) override;
    native_depth_stencil_view create_depth_stencil_view(const native_resource& resource,
                                                        const depth_stencil_view_desc* desc) override;
    native_render_target_view create_render_target_view(const native_resource& resource,
                                                        const render_target_view_desc* desc) override;
    // The descriptor is written when a binding table first uses the view.
    native_shader_resource_view create_shader_resource_view(const native_resource& resource,
                                                            const shader_resource_view_desc* desc) override;
    native_pixel_shader create_pixel_shader(const std::string& source, const std::string& entry_point,
                                            const std::string& options, compilation_warning_mode mode) override;
    native_vertex_shader create_vertex_shader(const std::string& source, const std::string& entry_point,
                                              const std::string& options, compilation_warning_mode mode) override;
    // The root signature is fixed by register: the inputs are not needed.
    native_shading_program create_shading_program(native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
                                                  const shader_input_source_collection& inputs,
                                                  const input_layout_desc& layout, bool colour_target,
                                                  bool depth_buffer, bool alpha_blend) override;
    void destroy_shader(native_shader shader) override;
    void destroy_shading_program(native_shading_program program) override;
    // No Direct3D 12 code fills it.
    const void* vertex_input_info(native_shading_program program) override;
    native_buffer create_buffer(const buffer_desc& desc, const subresource_data* initial) override;
    void update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size, const void* data) override;
    native_texture create_texture(const texture_desc& desc, const subresource_data* initial) override;
    void destroy_buffer(native_buffer buffer) override;
    void destroy_texture(native_texture texture) override;
    void destroy_view(native_view view) override;
    // The entry count only; kind and program come from the ring unused.
    native_parameter_binding_table create_parameter_binding_table(std::uint32_t entry_count, std::uint32_t kind,
                                                                  native_shading_program program) override;
    void destroy_parameter_binding_table(native_parameter_binding_table table) override;
    void end_parameter_binding(native_parameter_binding_table table) override;
    void bind_parameters_native(native_parameter_binding_table table, shader_input_source_list inputs,
                                native_shading_program program, int entry) override;
    resource_memory_statistics& memory_statistics() override;

    // Takes over a reference to a native resource (a swap chain's buffer) as a texture
    // record in COMMON.
    native_texture wrap_texture(win32::com_ptr<win32::ID3D12Resource> resource);

private:
    struct vertex_input_information {};
    // An upload that did not fit the ring, kept until the device pair that copies from it
    // is done.
    struct dedicated_upload {
        win32::com_ptr<win32::ID3D12Resource> buffer;
        std::size_t pair;
        win32::UINT64 value;
    };

    void require_device() const;
    void attach_messages();
    void detach_messages();
    void create_native_device(win32::D3D_DRIVER_TYPE driver_type, int level_count,
                              const win32::D3D_FEATURE_LEVEL* levels);
    void create_heaps();
    void flush_device_list();
    void release();
    void release_finished_uploads();
    // Room for `size` bytes of upload data: in the ring, or in a buffer of its own when the
    // ring is too small for them. `resource` and `offset` name where the copy reads.
    upload_allocation upload_space(std::uint64_t size, std::uint32_t alignment, win32::ID3D12Resource*& resource);
    void upload_texture(dx12_resource& texture, const texture_desc& desc, const subresource_data* initial);
    std::unique_ptr<dx12_resource> new_resource();

    const globals* m_registry;
    std::uint64_t m_ring_size;
    win32::com_ptr<win32::ID3D12Device> m_native;
    // The layer's validation messages go to the log while this cookie is registered.
    win32::DWORD m_message_cookie = 0;
    win32::com_ptr<win32::ID3D12CommandQueue> m_command_queue;
    win32::ID3D12GraphicsCommandList* m_command_list = nullptr;
    allocator_list_collection m_allocator_lists;
    std::vector<executed_command_list> m_executed_command_lists;
    descriptor_heap m_rtv_descriptor_heap;
    descriptor_heap m_dsv_descriptor_heap;
    descriptor_heap m_sampler_descriptor_heap;
    descriptor_heap m_online_descriptor_heap;
    std::unique_ptr<descriptor_tables> m_descriptor_table_cache;
    upload_buffer m_upload_buffer;
    std::vector<dedicated_upload> m_dedicated_uploads;
    logging::logger* m_logger = nullptr;
    std::unique_ptr<resource_memory_statistics> m_memory_statistics;
    dx12_feature_level m_feature_level;
    std::uint64_t m_next_serial = 1;
    object_store<dx12_resource> m_resources;
    object_store<dx12_view> m_views;
    object_store<dx12_sampler> m_samplers;
    object_store<viewport> m_viewports;
    object_store<shader_bytecode> m_shaders;
    object_store<dx12_program> m_programs;
    object_store<dx12_binding_table> m_tables;
    std::unique_ptr<dx12_device_context> m_immediate_context;
    std::unique_ptr<dx12_resource_factory> m_resource_factory;
    std::unique_ptr<dx12_shader_compiler> m_shader_compiler;
    vertex_input_information m_vertex_input_list;
};

} // namespace vyre::graphics::dx12
