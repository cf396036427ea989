/*
 * Implements the device on Direct3D 11. Construction creates the native device and immediate
 * context, reads their capabilities and builds the feature level, context wrapper, statistics,
 * resource factory and shader compiler on them. Samplers, buffers, textures and views go out as
 * handles carrying one COM reference, while viewports, shaders, programs and binding tables are
 * heap records behind a handle. Either way the caller has to return the handle to the matching
 * destroy method. States and contexts use the 11.1 interfaces where the runtime offers them and
 * fall back to the 11.0 ones.
 */
#include "engine/graphics/dx/dx_device.h"

#include <cstring>
#include <vector>

#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/graphics/dx/dx_conversions.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/dx/dx_parameter_binding.h"
#include "engine/graphics/dx/dx_resource_factory.h"
#include "engine/graphics/dx/dx_shader_compiler.h"
#include "engine/graphics/dxgi/adapter.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "platform/d3d11/d3d11_info_queue.h"

namespace vyre::graphics::dx {
namespace {

using namespace win32;

constexpr D3D_FEATURE_LEVEL level_11_1 = 0xb100;

// Runs as the info queue's callback, with context being the logger given at registration. Lower
// severity numbers are more serious, so the first test takes corruption as well as errors; info
// and plain messages share the last branch.
void log_message(D3D11_MESSAGE_SEVERITY severity, LPCSTR id, LPCSTR description, void* context) {
    auto* logger = static_cast<logging::logger*>(context);
    if (severity <= D3D11_MESSAGE_SEVERITY_ERROR) {
        logger->log(&logging::error, std::string("ERROR: D3D11 ") + id + ": " + description);
    } else if (severity == D3D11_MESSAGE_SEVERITY_WARNING) {
        logger->log(&logging::warning, std::string("WARNING: D3D11 ") + id + ": " + description);
    } else {
        logger->log(std::string("D3D11 ") + id + ": " + description);
    }
}

struct creation_request {
    IDXGIAdapter* adapter;
    D3D_DRIVER_TYPE driver_type;
    UINT flags;
    std::vector<D3D_FEATURE_LEVEL> levels;
};

// The runtime refuses an adapter combined with a driver type other than unknown, so the reference
// and WARP cases clear it, and the caller's flags with it. Reference also replaces the level list,
// whereas WARP keeps the caller's.
creation_request request_of(const dx_device_creation_parameters& parameters) {
    creation_request request{parameters.adapter != nullptr ? parameters.adapter->native() : nullptr,
                             parameters.driver_type, parameters.creation_flags,
                             {parameters.feature_levels.begin(), parameters.feature_levels.end()}};
    if (parameters.driver_type == D3D_DRIVER_TYPE_REFERENCE) {
        request.levels = {level_11_1, 0xb000};
        request.flags = 0;
        request.adapter = nullptr;
    } else if (parameters.driver_type == D3D_DRIVER_TYPE_WARP) {
        request.flags = 0;
        request.adapter = nullptr;
    }
    return request;
}

// The number of subresources of a description, its full mip chain counted for 0 levels.
std::size_t subresource_count(const texture_desc& desc) {
    std::uint32_t mips = desc.mip_levels;
    if (mips == 0) {
        // Halves the larger side down to 1: 256 by 64 runs 256, 128 and on to 1, which is 9
        // levels. With an array size of 6 that makes 54 subresources; an array size of 0 counts as
        // 1.
        for (std::uint32_t side = std::max(desc.width, desc.height); side > 0; side /= 2) ++mips;
    }
    return std::size_t{mips} * std::max(desc.array_size, 1u);
}

view_extent extent_of(const native_resource& resource) {
    D3D11_RESOURCE_DIMENSION dimension = 0;
    resource_of(resource)->GetType(&dimension);
    // Buffers and other texture kinds get the default extent of one mip and one slice. The cast
    // below is valid only past this test.
    if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D) return {};
    D3D11_TEXTURE2D_DESC desc{};
    static_cast<ID3D11Texture2D*>(resource_of(resource))->GetDesc(&desc);
    return {desc.MipLevels, desc.ArraySize};
}


} // namespace

dx_device::dx_device(globals& registry, dx_device_creation_parameters& parameters)
    : m_registry(&registry), m_logger(parameters.logger) {
    // Comes first because everything below works on m_native; throws when no device can be made.
    create_native(parameters);
    D3D11_FEATURE_DATA_THREADING threading{};
    const bool command_lists =
        SUCCEEDED(m_native->CheckFeatureSupport(D3D11_FEATURE_THREADING, &threading, sizeof threading)) &&
        threading.DriverCommandLists != 0;
    // Null on a runtime without 11.1, and m_context1 then stays null too. Later methods choose
    // their path by testing m_native1.
    m_native1 = m_native.as<ID3D11Device1>();
    if (m_native1) m_native1->GetImmediateContext1(m_context1.receive());
    // In this class the caller's switch only gates the offset query below; state and context
    // creation go by m_native1 alone.
    m_use_device1 = parameters.use_device1 && m_native1;
    // Without ConstantBufferOffsetting the 11.1 runtime drops every windowed bind.
    D3D11_FEATURE_DATA_D3D11_OPTIONS options{};
    const bool offsetting =
        m_use_device1 &&
        SUCCEEDED(m_native->CheckFeatureSupport(D3D11_FEATURE_D3D11_OPTIONS, &options, sizeof options)) &&
        options.ConstantBufferOffsetting != 0;
    // Built before the compiler, which is given a reference to it. The level is the one the device
    // obtained, which can be lower than the first one asked for.
    m_feature_level = std::make_unique<dx_feature_level>(m_native->GetFeatureLevel(),
                                                         dx_capabilities{offsetting, command_lists});
    // Goes by the caller's flags, which request_of clears for reference and WARP devices;
    // attach_messages then finds no queue and does nothing.
    if ((parameters.creation_flags & D3D11_CREATE_DEVICE_DEBUG) != 0) attach_messages();
    ID3D11DeviceContext* context = m_context1 ? m_context1.get() : m_context.get();
    m_immediate = std::make_unique<dx_device_context>(*this, context, parameters.multi_gpu, false);
    m_statistics = std::make_unique<resource_memory_statistics>(*m_logger);
    m_factory = std::make_unique<dx_resource_factory>(*this);
    m_compiler = std::make_shared<dx_shader_compiler>(registry, *m_feature_level, *m_logger);
}

void dx_device::create_native(const dx_device_creation_parameters& parameters) {
    creation_request request = request_of(parameters);
    D3D_FEATURE_LEVEL obtained = 0;
    // Captures by reference, so the second call sees the shortened list. An empty list goes in as
    // null, which makes the runtime use its default levels.
    const auto create = [&] {
        return D3D11CreateDevice(request.adapter, request.driver_type, nullptr, request.flags,
                                 request.levels.empty() ? nullptr : request.levels.data(),
                                 static_cast<UINT>(request.levels.size()), D3D11_SDK_VERSION,
                                 m_native.receive(), &obtained, m_context.receive());
    };
    HRESULT result = create();
    // A runtime without 11.1 refuses a list that names it; the rest of the list may do.
    if (result == E_INVALIDARG && request.levels.size() > 1 && request.levels.front() == level_11_1) {
        // The list must hold more than 11.1, since emptying it would bring in the runtime's
        // default levels. {0xb100, 0xb000} is retried as {0xb000}; an 11.1 entry that is not first
        // gets no retry.
        m_native.reset();
        m_context.reset();
        request.levels.erase(request.levels.begin());
        result = create();
    }
    if (FAILED(result)) {
        throw_function_error(result, __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__, "result",
                             "D3D11CreateDevice");
    }
}

void dx_device::attach_messages() {
    // The queue exists only on a device with the debug layer. The destructor takes a cookie other
    // than 0 as the sign that a callback is registered.
    const com_ptr<ID3D11InfoQueue> queue = m_native.as<ID3D11InfoQueue>();
    if (queue) VYRE_DX_CHECK(queue->RegisterMessageCallback(log_message, m_logger, &m_message_cookie));
}

// The callback is removed first, so messages raised while objects are being released no longer
// reach the logger.
dx_device::~dx_device() {
    if (m_message_cookie != 0) {
        if (const auto queue = m_native.as<ID3D11InfoQueue>()) queue->UnregisterMessageCallback(m_message_cookie);
    }
    // The factory's caches come back through this device's destroy slots.
    m_compiler.reset();
    // Resetting in the body, before any member is destroyed, keeps m_native and the other members
    // usable for those calls.
    m_factory.reset();
    m_immediate.reset();
}

device_context* dx_device::immediate_context() { return m_immediate.get(); }

tools::multi_gpu_info* dx_device::multi_gpu() {
    // A null result is looked up again on the next call, so the information may be registered
    // after the device is made. Once found, the pointer is kept for good.
    if (m_multi_gpu == nullptr) m_multi_gpu = m_registry->get<tools::multi_gpu_info>();
    return m_multi_gpu;
}

std::unique_ptr<device_context> dx_device::create_device_context() {
    com_ptr<ID3D11DeviceContext> context;
    if (m_native1) {
        com_ptr<ID3D11DeviceContext1> context1;
        VYRE_DX_CHECK(m_native1->CreateDeferredContext1(0, context1.receive()));
        context = com_ptr<ID3D11DeviceContext>(context1.get());
    } else {
        VYRE_DX_CHECK(m_native->CreateDeferredContext(0, context.receive()));
    }
    // Absent multi-GPU information means one GPU.
    const bool several = multi_gpu() != nullptr && multi_gpu()->gpu_count > 1;
    // The immediate context got this flag from the creation parameters; deferred ones ask the
    // registered information each time.
    return std::make_unique<dx_device_context>(*this, context.get(), several, true);
}

graphics::resource_factory* dx_device::resource_factory() { return m_factory.get(); }

native_sampler dx_device::create_sampler(const sampler_desc& desc) {
    const D3D11_SAMPLER_DESC native_desc = native_sampler_desc(desc);
    com_ptr<ID3D11SamplerState> native;
    VYRE_DX_CHECK(m_native->CreateSamplerState(&native_desc, native.receive()));
    // The handle takes over the reference and destroy_sampler releases it. For equal descriptions
    // the runtime returns the same object with one more reference, so two equal samplers still
    // need two destroy calls.
    return {native.detach()};
}

void dx_device::destroy_sampler(native_sampler sampler) {
    if (sampler) sampler_of(sampler)->Release();
}

native_viewport dx_device::create_viewport(const viewport& desc) {
    // Direct3D 11 has no viewport object, so the handle owns a heap copy of the structure.
    auto native = std::make_unique<D3D11_VIEWPORT>(
        D3D11_VIEWPORT{desc.x, desc.y, desc.width, desc.height, desc.min_depth, desc.max_depth});
    return {native.release()};
}

void dx_device::destroy_viewport(native_viewport native) {
    // Taking ownership back deletes the structure at the end of the scope; a null pointer deletes
    // nothing.
    std::unique_ptr<D3D11_VIEWPORT> owned(static_cast<D3D11_VIEWPORT*>(native.pointer));
}

std::unique_ptr<blend_state> dx_device::create_blend_state(const blend_desc& desc) {
    auto state = std::make_unique<dx_blend_state>();
    state->desc = desc;
    // The 11.1 description is stored on both paths, though the older one creates from the narrower
    // structure.
    state->native_desc = native_blend_desc1(desc);
    if (m_native1) {
        com_ptr<ID3D11BlendState1> native;
        VYRE_DX_CHECK(m_native1->CreateBlendState1(&state->native_desc, native.receive()));
        state->native = com_ptr<ID3D11BlendState>(native.get());
    } else {
        const D3D11_BLEND_DESC native_desc = native_blend_desc(desc);
        VYRE_DX_CHECK(m_native->CreateBlendState(&native_desc, state->native.receive()));
    }
    return state;
}

std::unique_ptr<rasterizer_state> dx_device::create_rasterizer_state(const rasterizer_desc& desc) {
    auto state = std::make_unique<dx_rasterizer_state>();
    state->desc = desc;
    state->native_desc = native_rasterizer_desc1(desc);
    if (m_native1) {
        com_ptr<ID3D11RasterizerState1> native;
        VYRE_DX_CHECK(m_native1->CreateRasterizerState1(&state->native_desc, native.receive()));
        // Held as the base interface, so code using the state need not know which path made it.
        state->native = com_ptr<ID3D11RasterizerState>(native.get());
    } else {
        const D3D11_RASTERIZER_DESC native_desc = native_rasterizer_desc(desc);
        VYRE_DX_CHECK(m_native->CreateRasterizerState(&native_desc, state->native.receive()));
    }
    return state;
}

std::unique_ptr<depth_stencil_state> dx_device::create_depth_stencil_state(
    const depth_stencil_desc& desc) {
    auto state = std::make_unique<dx_depth_stencil_state>();
    state->desc = desc;
    state->native_desc = native_depth_stencil_desc(desc);
    // Direct3D 11.1 has no newer depth-stencil state, so a single path is enough.
    VYRE_DX_CHECK(m_native->CreateDepthStencilState(&state->native_desc, state->native.receive()));
    return state;
}

native_depth_stencil_view dx_device::create_depth_stencil_view(const native_resource& resource,
                                                               const depth_stencil_view_desc* desc) {
    D3D11_DEPTH_STENCIL_VIEW_DESC native_desc{};
    if (desc != nullptr) native_desc = native_view_desc(*desc, extent_of(resource));
    com_ptr<ID3D11DepthStencilView> native;
    // A null description has to reach the runtime as null: the zeroed structure would name an
    // unknown dimension and be refused.
    VYRE_DX_CHECK(m_native->CreateDepthStencilView(resource_of(resource),
                                                   desc != nullptr ? &native_desc : nullptr,
                                                   native.receive()));
    return {static_cast<ID3D11View*>(native.detach())};
}

native_render_target_view dx_device::create_render_target_view(const native_resource& resource,
                                                               const render_target_view_desc* desc) {
    D3D11_RENDER_TARGET_VIEW_DESC native_desc{};
    if (desc != nullptr) native_desc = native_view_desc(*desc, extent_of(resource));
    com_ptr<ID3D11RenderTargetView> native;
    VYRE_DX_CHECK(m_native->CreateRenderTargetView(resource_of(resource),
                                                   desc != nullptr ? &native_desc : nullptr,
                                                   native.receive()));
    // Converted to the common view interface before going into the handle, since destroy_view
    // releases every kind through view_of.
    return {static_cast<ID3D11View*>(native.detach())};
}

native_shader_resource_view dx_device::create_shader_resource_view(
    const native_resource& resource, const shader_resource_view_desc* desc) {
    D3D11_SHADER_RESOURCE_VIEW_DESC native_desc{};
    // The extent lets view_all be resolved: from mip 2 of a 9-mip texture the view gets 7 mips.
    if (desc != nullptr) native_desc = native_view_desc(*desc, extent_of(resource));
    com_ptr<ID3D11ShaderResourceView> native;
    VYRE_DX_CHECK(m_native->CreateShaderResourceView(resource_of(resource),
                                                     desc != nullptr ? &native_desc : nullptr,
                                                     native.receive()));
    return {static_cast<ID3D11View*>(native.detach())};
}

native_pixel_shader dx_device::create_pixel_shader(const std::string& source,
                                                   const std::string& entry_point,
                                                   const std::string& options,
                                                   compilation_warning_mode mode) {
    shader_bytecode bytecode =
        m_compiler->compile_shader(source, entry_point, shader_type::pixel, options, mode);
    com_ptr<ID3D11PixelShader> native;
    VYRE_DX_CHECK(m_native->CreatePixelShader(bytecode.bytes().data(), bytecode.bytes().size(),
                                              nullptr, native.receive()));
    // The bytecode is kept beside the shader because create_shading_program reflects it later. It
    // is moved only now, after CreatePixelShader has read it.
    auto record = std::make_unique<dx_shader>(
        dx_shader{com_ptr<ID3D11DeviceChild>(native.get()), std::move(bytecode)});
    return {record.release()};
}

native_vertex_shader dx_device::create_vertex_shader(const std::string& source,
                                                     const std::string& entry_point,
                                                     const std::string& options,
                                                     compilation_warning_mode mode) {
    shader_bytecode bytecode =
        m_compiler->compile_shader(source, entry_point, shader_type::vertex, options, mode);
    com_ptr<ID3D11VertexShader> native;
    VYRE_DX_CHECK(m_native->CreateVertexShader(bytecode.bytes().data(), bytecode.bytes().size(),
                                               nullptr, native.receive()));
    auto record = std::make_unique<dx_shader>(
        dx_shader{com_ptr<ID3D11DeviceChild>(native.get()), std::move(bytecode)});
    return {record.release()};
}

// The handle must not be null; create_shading_program tests it before calling.
std::unique_ptr<shader_reflection> dx_device::reflect(native_shader shader) {
    return m_compiler->reflect_shader(static_cast<const dx_shader*>(shader.pointer)->bytecode);
}

native_shading_program dx_device::create_shading_program(
    native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
    const shader_input_source_collection&, const input_layout_desc&, bool, bool, bool) {
    // Direct3D 11 has no linked program object, so the record pairs each stage's native shader
    // with its reflection. Inputs, layout and the three flags are ignored. Either shader may be
    // null, as the pixel shader is in a depth-only pass, and its stage then keeps its defaults.
    auto program = std::make_unique<dx_program>();
    if (vertex_shader) {
        program->stages[vertex_stage_slot] = {
            static_cast<const dx_shader*>(vertex_shader.pointer)->native.get(), reflect(vertex_shader)};
    }
    if (pixel_shader) {
        program->stages[pixel_stage_slot] = {
            static_cast<const dx_shader*>(pixel_shader.pointer)->native.get(), reflect(pixel_shader)};
    }
    return {program.release()};
}

void dx_device::destroy_shader(native_shader shader) {
    std::unique_ptr<dx_shader> owned(static_cast<dx_shader*>(shader.pointer));
}

void dx_device::destroy_shading_program(native_shading_program program) {
    std::unique_ptr<dx_program> owned(program_of(program));
}

const void* dx_device::vertex_input_info(native_shading_program program) {
    const dx_program* record = program_of(program);
    if (record == nullptr || !record->stages[vertex_stage_slot].reflection) return nullptr;
    // Points into the program's record, so it must not be used after destroy_shading_program.
    return &record->stages[vertex_stage_slot].reflection->inputs;
}

native_buffer dx_device::create_buffer(const buffer_desc& desc, const subresource_data* initial) {
    D3D11_BUFFER_DESC native_desc = native_buffer_desc(desc);
    // The runtime takes constant buffers only in whole 16-byte constants.
    if ((native_desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0) {
        // Rounds up to a multiple of 16: 20 becomes 35 & ~15, which is 32, and 32 stays 32.
        native_desc.ByteWidth = (native_desc.ByteWidth + 15) & ~15u;
    }
    const D3D11_SUBRESOURCE_DATA data =
        initial != nullptr ? D3D11_SUBRESOURCE_DATA{initial->data, initial->row_pitch, initial->slice_pitch}
                           : D3D11_SUBRESOURCE_DATA{};
    com_ptr<ID3D11Buffer> native;
    VYRE_DX_CHECK(m_native->CreateBuffer(&native_desc, initial != nullptr ? &data : nullptr,
                                         native.receive()));
    return buffer_handle(native.detach());
}

void dx_device::update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size,
                              const void* data) {
    ID3D11Buffer* native = buffer_of(buffer);
    D3D11_BUFFER_DESC desc{};
    native->GetDesc(&desc);
    if (desc.Usage == D3D11_USAGE_DEFAULT) {
        // A buffer is a single row, so the box spans bytes in x and is 1 high and 1 deep. Offset
        // 64 with size 32 covers bytes 64 to 95, and the two pitches play no part.
        const D3D11_BOX box{offset, 0, 0, offset + size, 1, 1};
        m_context->UpdateSubresource(native, 0, &box, data, 0, 0);
        return;
    }
    if (desc.Usage != D3D11_USAGE_DYNAMIC ||
        (desc.BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER)) == 0) {
        // The 11.0 runtime allows no-overwrite maps only on vertex and index buffers, so other
        // dynamic buffers are turned away, as are immutable and staging ones.
        VYRE_DX_FAIL("update_buffer takes default buffers and dynamic vertex or index buffers");
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // No-overwrite neither waits for the GPU nor provides fresh memory, so the caller must not
    // write bytes that pending draws still read. The mapped pointer is the start of the buffer,
    // hence the added offset.
    VYRE_DX_CHECK(m_context->Map(native, 0, D3D11_MAP_WRITE_NO_OVERWRITE, 0, &mapped));
    std::memcpy(static_cast<unsigned char*>(mapped.pData) + offset, data, size);
    m_context->Unmap(native, 0);
}

native_texture dx_device::create_texture(const texture_desc& desc, const subresource_data* initial) {
    // A depth above 1 gives an empty handle instead of an exception, so the caller has to test the
    // result. Depths 0 and 1 both make a 2D texture.
    if (desc.depth > 1) return {};
    const D3D11_TEXTURE2D_DESC native_desc = native_texture_desc(desc);
    std::vector<D3D11_SUBRESOURCE_DATA> data;
    if (initial != nullptr && initial->data != nullptr) {
        // The caller's array must hold this many entries, ordered slice by slice with the mips of
        // a slice together: with 9 mips, slice 1 starts at index 9. When the first entry has no
        // data, the texture is created without initial contents.
        const std::size_t count = subresource_count(desc);
        data.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            data.push_back({initial[i].data, initial[i].row_pitch, initial[i].slice_pitch});
        }
    }
    com_ptr<ID3D11Texture2D> native;
    const HRESULT result = m_native->CreateTexture2D(&native_desc, data.empty() ? nullptr : data.data(),
                                                     native.receive());
    if (FAILED(result)) {
        throw_function_error(result, __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__,
                             "m_native->CreateTexture2D(&native_desc, data, native.receive())",
                             "ID3D11Device::CreateTexture2D");
    }
    return texture_handle(native.detach());
}

void dx_device::destroy_buffer(native_buffer buffer) {
    if (buffer) buffer_of(buffer)->Release();
}

void dx_device::destroy_texture(native_texture texture) {
    // Gives up only the handle's reference; the texture lives on while a view of it exists.
    if (texture) texture_of(texture)->Release();
}

void dx_device::destroy_view(native_view view) {
    if (view) view_of(view)->Release();
}

void dx_device::next_gpu() {
    // Does nothing when no multi-GPU information is registered.
    if (tools::multi_gpu_info* info = multi_gpu()) info->advance();
}

native_parameter_binding_table dx_device::create_parameter_binding_table(std::uint32_t entry_count,
                                                                         std::uint32_t,
                                                                         native_shading_program) {
    // The entry count alone sizes the table; its kind and program are ignored.
    return {std::make_unique<dx_binding_table>(entry_count).release()};
}

void dx_device::destroy_parameter_binding_table(native_parameter_binding_table table) {
    std::unique_ptr<dx_binding_table> owned(table_of(table));
}

void dx_device::bind_parameters_native(native_parameter_binding_table table,
                                       shader_input_source_list inputs,
                                       native_shading_program program, int entry) {
    // Reached through device::bind_parameters. Table and program are dereferenced without a test,
    // so both must be live handles. The last argument is the offset capability found at
    // construction, which is false when the caller turned the 11.1 device off.
    bind_program_inputs(*table_of(table), entry, inputs, *program_of(program),
                        m_feature_level->supports_constant_buffer_offsets());
}

} // namespace vyre::graphics::dx
