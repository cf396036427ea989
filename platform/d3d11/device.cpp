/*
 * Implements the device as a thin front: creation calls check or widen their arguments and pass
 * the shared device_state on to the new object or to a factory function. The state is held by
 * shared_ptr, so it can outlive the device, and it carries a plain back pointer that the
 * constructor sets and the destructor clears. The info queue and the back buffer source are
 * members of the device that forward reference counting and QueryInterface to it, so they behave
 * as further interfaces of one COM object. One immediate context is created with the device;
 * deferred ones are made on request.
 */
#include "platform/d3d11/device.h"

#include "platform/d3d11/resources.h"
#include "platform/d3d11/shaders.h"
#include "platform/d3d11/state_objects.h"
#include "platform/d3d11/views.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32::d3d11 {
namespace {

// Shared path for the state objects. The caller works out valid beforehand, since the check
// differs by type, and must not dereference a null desc while doing so. The output is cleared
// first, so a failure never leaves a stale pointer behind.
template <class Object, class Interface, class Desc>
HRESULT create_state(std::shared_ptr<device_state> state, const Desc* desc, bool valid,
                     Interface** result) {
    if (result != nullptr) *result = nullptr;
    if (desc == nullptr || !valid) return E_INVALIDARG;
    // Reached after validation, so a null result turns the call into a pure check: S_FALSE for a
    // good description, E_INVALIDARG for a bad one.
    if (result == nullptr) return S_FALSE;
    *result = new Object(std::move(state), *desc);
    return S_OK;
}

} // namespace

// Forwarding to the owner keeps COM identity: asking the queue for IUnknown gives the same pointer
// as asking the device, and a reference held on the queue keeps the device alive.
HRESULT info_queue::QueryInterface(REFIID riid, void** object) {
    return m_owner.QueryInterface(riid, object);
}
ULONG info_queue::AddRef() { return m_owner.AddRef(); }
ULONG info_queue::Release() { return m_owner.Release(); }

HRESULT info_queue::RegisterMessageCallback(D3D11_MESSAGE_CALLBACK callback, void* context,
                                            DWORD* cookie) {
    // Callbacks are kept in the shared state rather than in this member, where the rest of the
    // device's objects can reach them too.
    return m_owner.shared_state()->add_callback(callback, context, cookie);
}

HRESULT info_queue::UnregisterMessageCallback(DWORD cookie) {
    return m_owner.shared_state()->remove_callback(cookie);
}

UINT64 info_queue::GetNumStoredMessages() { return m_owner.shared_state()->message_count(); }
void info_queue::ClearStoredMessages() { m_owner.shared_state()->clear_messages(); }

// Same delegation as the info queue: this member has no count of its own and lives exactly as long
// as the device.
HRESULT back_buffer_source::QueryInterface(REFIID riid, void** object) {
    return m_owner.QueryInterface(riid, object);
}
ULONG back_buffer_source::AddRef() { return m_owner.AddRef(); }
ULONG back_buffer_source::Release() { return m_owner.Release(); }

HRESULT back_buffer_source::create_back_buffer(const DXGI_SWAP_CHAIN_DESC1& desc,
                                               IUnknown** buffer) {
    // The swap chain supplies size, format and sampling; the rest is fixed at one mip, one slice,
    // default usage, no CPU access and no misc flags. The texture can be bound as a render target
    // but not sampled.
    const D3D11_TEXTURE2D_DESC texture{desc.Width, desc.Height, 1, 1, desc.Format, desc.SampleDesc,
                                       D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
    // The typed local is needed because an ID3D11Texture2D** does not convert to IUnknown**. It
    // starts null and is copied out whatever the result, so buffer must not be null.
    ID3D11Texture2D* created = nullptr;
    const HRESULT result = m_owner.CreateTexture2D(&texture, nullptr, &created);
    *buffer = created;
    return result;
}

IDXGIAdapter* back_buffer_source::adapter() { return m_owner.adapter(); }

// The immediate context is built from m_state, so that member has to be declared, and thereby
// initialised, before m_immediate. The second argument of context is false for immediate and true
// for deferred. adopt takes over the reference that new provides; adding another would leak the
// context.
device::device(std::shared_ptr<device_state> state, com_ptr<IDXGIAdapter> adapter)
    : m_state(std::move(state)),
      m_adapter(std::move(adapter)),
      m_immediate(com_ptr<context>::adopt(new context(m_state, false))) {
    m_state->set_device(this);
}

device::~device() {
    // Cleared first so that nothing running during the teardown below finds a pointer to a device
    // that is half destroyed.
    m_state->set_device(nullptr);
    // Dropped explicitly before the count is read. Left to the member destructors it would be
    // released after this body, and the report would run while the device still held its own
    // context.
    m_immediate.reset();
    if (m_state->debug() && m_state->live_children() > 0) {
        m_state->report(D3D11_MESSAGE_SEVERITY_WARNING, "LIVE_DEVICE_CHILD_OBJECTS",
                        "The device is destroyed while " +
                            std::to_string(m_state->live_children()) +
                            " of its objects are still referenced");
    }
}

HRESULT device::QueryInterface(REFIID riid, void** object) {
    // Checked before the general lookup, which would otherwise succeed because the class does
    // implement the interface. The output is nulled as COM expects on failure.
    if (riid == ID3D11Device1::iid && !m_state->runtime().has_11_1) {
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }
    return com_object::QueryInterface(riid, object);
}

// Answers for the interfaces held as members rather than inherited. The static_cast before the
// conversion to void* matters: the caller will treat the address as that exact interface, and a
// pointer to the enclosing member could differ from it.
void* device::query_extra(REFIID riid) {
    if (riid == ID3D11InfoQueue::iid) return static_cast<ID3D11InfoQueue*>(&m_info_queue);
    if (riid == swap_chain_backend::iid) return static_cast<swap_chain_backend*>(&m_back_buffers);
    return nullptr;
}

HRESULT device::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                             ID3D11Buffer** buffer) {
    return create_buffer(m_state, desc, data, buffer);
}

HRESULT device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc,
                                const D3D11_SUBRESOURCE_DATA* data, ID3D11Texture2D** texture) {
    return create_texture_2d(m_state, desc, data, texture);
}

HRESULT device::CreateShaderResourceView(ID3D11Resource* resource,
                                         const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                         ID3D11ShaderResourceView** view) {
    return create_shader_resource_view(m_state, resource, desc, view);
}

HRESULT device::CreateRenderTargetView(ID3D11Resource* resource,
                                       const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                       ID3D11RenderTargetView** view) {
    return create_render_target_view(m_state, resource, desc, view);
}

HRESULT device::CreateDepthStencilView(ID3D11Resource* resource,
                                       const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                       ID3D11DepthStencilView** view) {
    return create_depth_stencil_view(m_state, resource, desc, view);
}

HRESULT device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                                  const void* bytecode, SIZE_T size, ID3D11InputLayout** layout) {
    return create_input_layout(m_state, elements, count, bytecode, size, layout);
}

// The class linkage parameter is unnamed because it is ignored: passing one changes nothing and
// raises no error.
HRESULT device::CreateVertexShader(const void* bytecode, SIZE_T size, ID3D11ClassLinkage*,
                                   ID3D11VertexShader** shader) {
    return create_vertex_shader(m_state, bytecode, size, shader);
}

HRESULT device::CreatePixelShader(const void* bytecode, SIZE_T size, ID3D11ClassLinkage*,
                                  ID3D11PixelShader** shader) {
    return create_pixel_shader(m_state, bytecode, size, shader);
}

HRESULT device::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
    if (state != nullptr) *state = nullptr;
    if (desc == nullptr) return E_INVALIDARG;
    // The 11.0 description is widened to the 11.1 form so that one validator and one object class
    // serve both entry points.
    const D3D11_BLEND_DESC1 desc1 = blend_desc1_of(*desc);
    ID3D11BlendState1* created = nullptr;
    // Passing null on when state is null keeps the S_FALSE validation path working; always passing
    // &created would create an object that nobody releases.
    const HRESULT result = create_state<blend_state>(m_state, &desc1, valid_blend(desc1),
                                                     state != nullptr ? &created : nullptr);
    // Goes through a local because a pointer to a derived interface pointer does not convert to
    // one for the base. created is still null if the call failed.
    if (state != nullptr) *state = created;
    return result;
}

HRESULT device::CreateBlendState1(const D3D11_BLEND_DESC1* desc, ID3D11BlendState1** state) {
    // The && guards the dereference: arguments are evaluated before create_state makes its own
    // null check.
    return create_state<blend_state>(m_state, desc, desc != nullptr && valid_blend(*desc), state);
}

HRESULT device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
                                        ID3D11DepthStencilState** state) {
    return create_state<depth_stencil_state>(m_state, desc,
                                             desc != nullptr && valid_depth_stencil(*desc), state);
}

// Follows the same steps as CreateBlendState: clear the output, widen to the 11.1 record, validate
// and create once, then convert the pointer to the base interface.
HRESULT device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc,
                                      ID3D11RasterizerState** state) {
    if (state != nullptr) *state = nullptr;
    if (desc == nullptr) return E_INVALIDARG;
    const D3D11_RASTERIZER_DESC1 desc1 = rasterizer_desc1_of(*desc);
    ID3D11RasterizerState1* created = nullptr;
    const HRESULT result = create_state<rasterizer_state>(m_state, &desc1, valid_rasterizer(desc1),
                                                          state != nullptr ? &created : nullptr);
    if (state != nullptr) *state = created;
    return result;
}

HRESULT device::CreateRasterizerState1(const D3D11_RASTERIZER_DESC1* desc,
                                       ID3D11RasterizerState1** state) {
    return create_state<rasterizer_state>(m_state, desc,
                                          desc != nullptr && valid_rasterizer(*desc), state);
}

HRESULT device::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
    return create_state<sampler_state>(m_state, desc, desc != nullptr && valid_sampler(*desc),
                                       state);
}

// Shared by the two public variants. Unlike create_state, a null result is an error here and not a
// request to validate, and any flag bit is refused.
HRESULT device::new_deferred_context(UINT flags, context** result) {
    if (result == nullptr || flags != 0) return E_INVALIDARG;
    *result = nullptr;
    // Lets a failure be injected under this name. It sits after the argument checks, so bad
    // arguments still give E_INVALIDARG, and the thread's last-error value becomes the result with
    // the output already null.
    if (faults::take("CreateDeferredContext")) return static_cast<HRESULT>(GetLastError());
    *result = new context(m_state, true);
    return S_OK;
}

HRESULT device::CreateDeferredContext(UINT flags, ID3D11DeviceContext** result) {
    context* created = nullptr;
    // A null result is passed on as null so the helper can reject it. The local is needed because
    // context** does not convert to the interface's double pointer; on failure it stays null and
    // that is what the caller receives.
    const HRESULT hr = new_deferred_context(flags, result != nullptr ? &created : nullptr);
    if (result != nullptr) *result = created;
    return hr;
}

HRESULT device::CreateDeferredContext1(UINT flags, ID3D11DeviceContext1** result) {
    context* created = nullptr;
    const HRESULT hr = new_deferred_context(flags, result != nullptr ? &created : nullptr);
    if (result != nullptr) *result = created;
    return hr;
}

HRESULT device::CheckFeatureSupport(D3D11_FEATURE feature, void* data, UINT size) {
    if (data == nullptr) return E_INVALIDARG;
    const auto& runtime = m_state->runtime();
    if (feature == D3D11_FEATURE_THREADING) {
        // The size has to match exactly, which protects the write below from running past a
        // smaller buffer.
        if (size != sizeof(D3D11_FEATURE_DATA_THREADING)) return E_INVALIDARG;
        *static_cast<D3D11_FEATURE_DATA_THREADING*>(data) = {TRUE, runtime.driver_command_lists};
        return S_OK;
    }
    // Without 11.1 this feature falls through to the final E_INVALIDARG, just like an unknown
    // feature number, so callers can read that result as not supported.
    if (feature == D3D11_FEATURE_D3D11_OPTIONS && runtime.has_11_1) {
        if (size != sizeof(D3D11_FEATURE_DATA_D3D11_OPTIONS)) return E_INVALIDARG;
        // Value-initialised, so the options not set below are reported as FALSE. Offsetting
        // depends on the runtime settings, and callers should check it before using the windowed
        // constant buffer calls.
        D3D11_FEATURE_DATA_D3D11_OPTIONS options{};
        options.DiscardAPIsSeenByDriver = TRUE;
        options.ConstantBufferPartialUpdate = TRUE;
        options.ConstantBufferOffsetting = runtime.constant_buffer_offsetting;
        options.MapNoOverwriteOnDynamicConstantBuffer = TRUE;
        *static_cast<D3D11_FEATURE_DATA_D3D11_OPTIONS*>(data) = options;
        return S_OK;
    }
    return E_INVALIDARG;
}

void device::GetImmediateContext(ID3D11DeviceContext** result) {
    if (result == nullptr) return;
    // The caller gets its own reference and must release it; without this AddRef that release
    // would take away the one the device holds.
    m_immediate->AddRef();
    *result = m_immediate.get();
}

// Returns the same context object as GetImmediateContext, typed as the 11.1 interface.
void device::GetImmediateContext1(ID3D11DeviceContext1** result) {
    if (result == nullptr) return;
    m_immediate->AddRef();
    *result = m_immediate.get();
}

// An unchecked downcast: the pointer must come from a device of this class, because any other
// implementation of the interface would give undefined behaviour. A null pointer stays null, and
// no reference is added.
device* as_device(ID3D11Device* native) { return static_cast<device*>(native); }

} // namespace win32::d3d11
