/*
 * Brings up a Direct3D 12 device, feeds its queue and keeps the records behind the engine's
 * handles. `initialize` must run first: it builds the queue, the device's own command list, the
 * heaps, the upload ring, the immediate context and the factory, each step using the ones before
 * it. Contexts pass closed lists to `hand_over`; `submit_executed` puts the device's list in
 * front, runs the batch and takes a new list. `reset_memory` rewinds the per-stage memory after a
 * wait. Create methods store a record and return its pointer as a handle, which later calls cast
 * back.
 */
#include "engine/graphics/dx12/dx12_device.h"

#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/dx12/dx12_conversions.h"
#include "engine/graphics/dx12/dx12_device_context.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_parameter_binding.h"
#include "engine/graphics/dx12/dx12_pipeline.h"
#include "engine/graphics/dx12/dx12_resource_factory.h"
#include "engine/graphics/dx12/dx12_resources.h"
#include "engine/graphics/dx12/dx12_shader_compiler.h"
#include "engine/graphics/dx12/dxgi_utility.h"
#include "engine/graphics/dx12/native_utility.h"
#include "engine/graphics/state_objects.h"
#include "platform/d3d12/d3d12_info_queue.h"

namespace vyre::graphics::dx12 {

namespace {

using namespace win32;

constexpr char error_file[] = "dx12_device";
// How many command list pairs each owner cycles through: the device's own list, the immediate
// context and each deferred context. More pairs allow more submissions in flight before one has to
// be reused.
constexpr int device_pairs = 10;
constexpr int immediate_pairs = 20;
constexpr int deferred_pairs = 5;

// The cast is unchecked: T must be the record type that the handle's create method stored, for
// example `shader_bytecode` for both shader kinds.
template <typename T, typename Handle>
T* native_of(Handle handle) {
    return static_cast<T*>(handle.pointer);
}

// On the thread that raised the message: the queue's for what replay finds.
void log_message(D3D12_MESSAGE_SEVERITY severity, LPCSTR id, LPCSTR description, void*) {
    // Lower values are graver: CORRUPTION is 0 and ERROR is 1, so both log as errors, while
    // WARNING (2), INFO (3) and MESSAGE (4) log as warnings.
    const bool error = severity <= D3D12_MESSAGE_SEVERITY_ERROR;
    const std::string text = std::string(error ? "ERROR: " : "WARNING: ") + "[D3D12] " + id + ": " + description;
    logging::global_logger().log(error ? &logging::error : &logging::warning, text);
}

} // namespace

// Stores the arguments only. The native objects wait for `initialize`, so a device can be
// constructed and destroyed without ever touching Direct3D 12.
dx12_device::dx12_device(const globals* registry, std::uint64_t ring_size)
    : m_registry(registry), m_ring_size(ring_size) {}

dx12_device::~dx12_device() { release(); }

// The info queue interface is there only when the debug layer is on. Without it nothing is
// registered, the cookie stays 0 and `detach_messages` does nothing.
void dx12_device::attach_messages() {
    const com_ptr<ID3D12InfoQueue> messages = m_native.as<ID3D12InfoQueue>();
    if (messages) messages->RegisterMessageCallback(log_message, nullptr, &m_message_cookie);
}

// Cookie 0 stands for "no callback registered". Clearing it after unregistering makes a second
// call harmless.
void dx12_device::detach_messages() {
    if (m_message_cookie == 0) return;
    const com_ptr<ID3D12InfoQueue> messages = m_native.as<ID3D12InfoQueue>();
    if (messages) messages->UnregisterMessageCallback(m_message_cookie);
    m_message_cookie = 0;
}

// Also runs for a device that was never initialised: the stores are then empty, the pointers null,
// and the two guarded steps are skipped.
void dx12_device::release() {
    // The factory's cached samplers and states come back through this device; the
    // immediate context waits for the queue on its way out.
    m_resource_factory.reset();
    m_immediate_context.reset();
    // Everything below may still be in use by submitted lists, and Direct3D 12 does not keep
    // resources or pipeline states alive for them, so the queue has to be idle before the first
    // record goes.
    if (m_command_queue) wait_for_command_queue(m_native.get(), m_command_queue.get());
    m_dedicated_uploads.clear();
    m_executed_command_lists.clear();
    // Users go before what they use: tables first, programs before shaders, views before
    // resources. The descriptor heaps are members and outlive this function, so a view can still
    // give its slot back here.
    m_tables.drain([](dx12_binding_table&) {});
    m_programs.drain([](dx12_program&) {});
    m_shaders.drain([](shader_bytecode&) {});
    m_viewports.drain([](viewport&) {});
    m_samplers.drain([](dx12_sampler&) {});
    m_views.drain([](dx12_view&) {});
    m_resources.drain([](dx12_resource&) {});
    m_shader_compiler.reset();
    m_memory_statistics.reset();
    m_descriptor_table_cache.reset();
    // Last: the teardown above may still raise messages.
    if (m_native) detach_messages();
}

void dx12_device::require_device() const {
    if (!m_native) VYRE_DX12_FAIL("The Direct3D 12 device is not initialised");
}

// Takes the first level that succeeds, so the caller lists them in order of preference. With
// levels {12_1, 12_0} on hardware limited to 12_0, the first attempt fails and the second ends the
// loop. An empty list leaves E_FAIL and is reported like any other failure.
void dx12_device::create_native_device(D3D_DRIVER_TYPE driver_type, int level_count, const D3D_FEATURE_LEVEL* levels) {
    com_ptr<IDXGIAdapter> adapter;
    // For other driver types the adapter stays null, which `D3D12CreateDevice` takes as the
    // default adapter.
    if (driver_type == D3D_DRIVER_TYPE_WARP) adapter = get_warp_adapter(nullptr);
    HRESULT device_creation_result = E_FAIL;
    for (int i = 0; i < level_count; ++i) {
        m_native.reset();
        device_creation_result = D3D12CreateDevice(adapter.get(), levels[i], IID_PPV_ARGS(m_native.receive()));
        if (device_creation_result == S_OK) break;
    }
    if (device_creation_result != S_OK) {
        m_native.reset();
        VYRE_DX12_CHECK(device_creation_result, "device_creation_result");
    }
}

// Render-target and depth-stencil heaps are read by the CPU when a list records its targets and
// cannot be shader-visible. The sampler and online heaps pass true because shaders index them on
// the GPU; 2048 is the largest shader-visible sampler heap Direct3D 12 allows.
void dx12_device::create_heaps() {
    VYRE_DX12_CHECK(m_rtv_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_RTV, render_target_heap_size),
                    "m_rtv_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 64)");
    VYRE_DX12_CHECK(m_dsv_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_DSV, depth_stencil_heap_size),
                    "m_dsv_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_DSV, 64)");
    VYRE_DX12_CHECK(m_sampler_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER,
                                                     sampler_heap_size, true),
                    "m_sampler_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER, 2048, true)");
    VYRE_DX12_CHECK(m_online_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV,
                                                    online_heap_size, true),
                    "m_online_descriptor_heap.create(m_native.get(), D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, 1000000, true)");
    // Built from the two shader-visible heaps, so it must come after their creation.
    m_descriptor_table_cache =
        std::make_unique<descriptor_tables>(m_native.get(), m_online_descriptor_heap, m_sampler_descriptor_heap);
}

// Runs only the device's own list and blocks until it is done. Lists handed over by contexts stay
// pending for the next `submit_executed`. The list is closed first because a queue accepts closed
// lists only.
void dx12_device::flush_device_list() {
    VYRE_DX12_CHECK(m_command_list->Close(), "m_command_list->Close()");
    m_allocator_lists.execute_and_wait(m_command_queue.get());
}

void dx12_device::initialize(D3D_DRIVER_TYPE driver_type, int level_count, const D3D_FEATURE_LEVEL* levels, bool debug) {
    if (m_native) VYRE_DX12_FAIL("The Direct3D 12 device is already initialised");
    // The layer has to be enabled before the device exists: enabling it afterwards would remove
    // the device.
    if (debug) {
        com_ptr<ID3D12Debug> debug_layer;
        VYRE_DX12_CHECK(D3D12GetDebugInterface(IID_PPV_ARGS(debug_layer.receive())),
                        "D3D12GetDebugInterface(IID_PPV_ARGS(debug_layer.receive()))");
        debug_layer->EnableDebugLayer();
    }
    create_native_device(driver_type, level_count, levels);
    // Attached straight after creation, so messages raised by the remaining steps reach the log
    // too.
    attach_messages();
    const D3D12_COMMAND_QUEUE_DESC command_queue_desc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, D3D12_COMMAND_QUEUE_FLAG_NONE, 1};
    VYRE_DX12_CHECK(m_native->CreateCommandQueue(&command_queue_desc, IID_PPV_ARGS(m_command_queue.receive())),
                    "m_native->CreateCommandQueue(&command_queue_desc, IID_PPV_ARGS(m_command_queue.receive()))");
    m_allocator_lists.initialize(m_native.get(), device_pairs);
    // From here on the device list is open for recording; the heaps, ring, context and factory
    // made below can rely on it.
    m_command_list = m_allocator_lists.wait_for_command_list();
    m_executed_command_lists.reserve(10);
    create_heaps();
    // The ring gets a way to run the pending copies and wait for them, so that its space can be
    // used again. The callback captures `this`, so the device must stay at its address.
    VYRE_DX12_CHECK(m_upload_buffer.create(m_native.get(), m_ring_size, [this] { flush_device_list(); }),
                    "m_upload_buffer.create(m_native.get(), 128*1024*1024, flush_func)");
    m_logger = &logging::global_logger();
    m_memory_statistics = std::make_unique<resource_memory_statistics>(*m_logger);
    m_immediate_context = std::make_unique<dx12_device_context>(*this, immediate_pairs, false);
    m_shader_compiler = std::make_unique<dx12_shader_compiler>(m_feature_level, *m_logger);
    // Last: the factory makes its presets through this device, heaps and context included.
    m_resource_factory = std::make_unique<dx12_resource_factory>(*this);
}

descriptor_tables& dx12_device::tables() {
    require_device();
    return *m_descriptor_table_cache;
}

dx12_shader_compiler& dx12_device::shader_compiler() {
    require_device();
    return *m_shader_compiler;
}

// The order matters: the wait comes first because the device list's copies read from the ring, and
// rewinding earlier would let new data overwrite bytes not yet copied. Descriptors handed out from
// the online heap before this call must not be used after it.
void dx12_device::reset_memory() {
    require_device();
    flush_device_list();
    release_finished_uploads();
    m_upload_buffer.rewind();
    m_descriptor_table_cache->rewind();
}

void dx12_device::hand_over(executed_command_list executed) { m_executed_command_lists.push_back(std::move(executed)); }

// With A and B handed over, the queue receives device list, A, B in one call. Whatever the
// contexts recorded can therefore count on uploads recorded in the device list before this point.
void dx12_device::submit_executed() {
    require_device();
    VYRE_DX12_CHECK(m_command_list->Close(), "m_command_list->Close()");
    // The device list runs first: it holds the uploads and creation barriers of resources
    // the frame's lists may already draw with.
    m_executed_command_lists.insert(m_executed_command_lists.begin(), m_allocator_lists.hand_over());
    std::vector<ID3D12CommandList*> lists;
    lists.reserve(m_executed_command_lists.size());
    for (const executed_command_list& executed : m_executed_command_lists) lists.push_back(executed.list.get());
    m_command_queue->ExecuteCommandLists(static_cast<UINT>(lists.size()), lists.data());
    // Signals are queued behind the whole batch, so each fence reaches its value only after all
    // the lists have finished, not just its own. Until then the pair's allocator must not be
    // reset.
    for (const executed_command_list& executed : m_executed_command_lists) {
        m_command_queue->Signal(executed.fence.get(), executed.value);
    }
    m_executed_command_lists.clear();
    // The closed list now belongs to the batch; later uploads and barriers need a fresh open one.
    // Pointers from `command_list()` taken before the submission are stale.
    m_command_list = m_allocator_lists.wait_for_command_list();
    release_finished_uploads();
}

void dx12_device::submit_and_wait() {
    submit_executed();
    wait_for_command_queue(m_native.get(), m_command_queue.get());
    // The release inside `submit_executed` may have come before the GPU finished; after the wait,
    // the remaining uploads of that batch can go.
    release_finished_uploads();
}

// An upload recorded with fence value 7 is kept while its pair's fence reads 6 and freed once it
// reads 7 or more. Freeing it sooner would pull the buffer away from a running copy.
void dx12_device::release_finished_uploads() {
    std::erase_if(m_dedicated_uploads, [this](const dedicated_upload& upload) {
        return m_allocator_lists.at(upload.pair).fence->GetCompletedValue() >= upload.value;
    });
}

// Does not throw before `initialize`, but returns null. The device keeps ownership.
device_context* dx12_device::immediate_context() { return m_immediate_context.get(); }

std::unique_ptr<device_context> dx12_device::create_device_context() {
    require_device();
    return std::make_unique<dx12_device_context>(*this, deferred_pairs, true);
}

// Null until the factory's constructor has returned, so code that runs during that construction
// cannot reach the factory this way.
graphics::resource_factory* dx12_device::resource_factory() { return m_resource_factory.get(); }

// Makes no native call and works before `initialize`: the record holds just the translated
// description.
native_sampler dx12_device::create_sampler(const sampler_desc& desc) {
    auto made = std::make_unique<dx12_sampler>();
    made->desc = translate_sampler(desc);
    return {m_samplers.add(std::move(made))};
}

void dx12_device::destroy_sampler(native_sampler sampler) { m_samplers.take(sampler.pointer); }

native_viewport dx12_device::create_viewport(const viewport& desc) {
    return {m_viewports.add(std::make_unique<viewport>(desc))};
}

void dx12_device::destroy_viewport(native_viewport native) { m_viewports.take(native.pointer); }

std::unique_ptr<blend_state> dx12_device::create_blend_state(const blend_desc&) { return nullptr; }
std::unique_ptr<rasterizer_state> dx12_device::create_rasterizer_state(const rasterizer_desc&) { return nullptr; }
std::unique_ptr<depth_stencil_state> dx12_device::create_depth_stencil_state(const depth_stencil_desc&) { return nullptr; }

native_pixel_shader dx12_device::create_pixel_shader(const std::string& source, const std::string& entry_point,
                                                     const std::string& options, compilation_warning_mode mode) {
    // `shader_compiler()` checks for the device, so this throws before `initialize`. Pixel and
    // vertex bytecode share one store, which lets `destroy_shader` serve both.
    shader_bytecode code = shader_compiler().compile_shader(source, entry_point, shader_type::pixel, options, mode);
    return {m_shaders.add(std::make_unique<shader_bytecode>(std::move(code)))};
}

native_vertex_shader dx12_device::create_vertex_shader(const std::string& source, const std::string& entry_point,
                                                       const std::string& options, compilation_warning_mode mode) {
    shader_bytecode code = shader_compiler().compile_shader(source, entry_point, shader_type::vertex, options, mode);
    return {m_shaders.add(std::make_unique<shader_bytecode>(std::move(code)))};
}

native_shading_program dx12_device::create_shading_program(native_vertex_shader vertex_shader,
                                                           native_pixel_shader pixel_shader,
                                                           const shader_input_source_collection&,
                                                           const input_layout_desc& layout, bool colour_target,
                                                           bool depth_buffer, bool alpha_blend) {
    // The request borrows both bytecode records and the caller's layout by pointer, so the shaders
    // must not have been destroyed before this call.
    require_device();
    program_request request;
    request.vertex_shader = native_of<const shader_bytecode>(vertex_shader);
    request.pixel_shader = native_of<const shader_bytecode>(pixel_shader);
    request.layout = &layout;
    request.colour_target = colour_target;
    request.depth_buffer = depth_buffer;
    request.alpha_blend = alpha_blend;
    return {m_programs.add(create_program(m_native.get(), request))};
}

void dx12_device::destroy_shader(native_shader shader) { m_shaders.take(shader.pointer); }

// Nothing here waits for the queue: submitted lists that use the program must have finished first.
void dx12_device::destroy_shading_program(native_shading_program program) { m_programs.take(program.pointer); }

// The same address for every program, owned by the device and valid as long as it lives.
const void* dx12_device::vertex_input_info(native_shading_program) { return &m_vertex_input_list; }

native_parameter_binding_table dx12_device::create_parameter_binding_table(std::uint32_t entry_count, std::uint32_t,
                                                                           native_shading_program) {
    return {m_tables.add(std::make_unique<dx12_binding_table>(entry_count))};
}

void dx12_device::destroy_parameter_binding_table(native_parameter_binding_table table) { m_tables.take(table.pointer); }

void dx12_device::end_parameter_binding(native_parameter_binding_table table) {
    native_of<dx12_binding_table>(table)->end();
}

// The table must come from `create_parameter_binding_table` and the program from
// `create_shading_program`, as both handles are dereferenced unchecked. `tables()` supplies the
// shared descriptor tables and throws without a device.
void dx12_device::bind_parameters_native(native_parameter_binding_table table, shader_input_source_list inputs,
                                         native_shading_program program, int entry) {
    native_of<dx12_binding_table>(table)->bind(tables(), inputs, *native_of<const dx12_program>(program), entry);
}

resource_memory_statistics& dx12_device::memory_statistics() {
    require_device();
    return *m_memory_statistics;
}

} // namespace vyre::graphics::dx12
