/*
 * Declares the COM-style interfaces through which a program creates and drives a device. The
 * device is the factory: it makes resources, then views over those resources, along with shaders,
 * state objects and contexts, which lead back to it through GetDevice. A context binds these
 * objects to numbered pipeline slots, and a draw uses whatever is bound at that moment. A deferred
 * context records instead of executing; FinishCommandList packs the recording into a command list
 * that ExecuteCommandList replays on the immediate context. The 11.1 interfaces derive from the
 * 11.0 ones, so a newer pointer can be passed where an older type is expected.
 */
#pragma once
// Direct3D 11 and 11.1 on a software device: resources with real memory, states, views,
// shaders, immediate and deferred contexts with command lists. Nothing is rasterised;
// draws are validated and counted. Creation and binding rules are those the release
// runtime enforces; the debug tier (D3D11_CREATE_DEVICE_DEBUG) adds the draw-time checks
// and reports through the info queue (d3d11_info_queue.h).
#include "platform/com.h"
#include "platform/d3d11/d3d11_descs.h"
#include "platform/d3dcommon.h"
#include "platform/dxgi/dxgi_api.h"

namespace win32 {

// Declared ahead of its definition because GetDevice below names it, while the full device
// interface needs the child types that follow.
struct ID3D11Device;

// Common base of the objects a device creates. Since GetDevice hands out a counted reference, a
// caller that drops the pointer without Release keeps the device alive.
struct ID3D11DeviceChild : IUnknown {
    WIN32_COM_INTERFACE(ID3D11DeviceChild, IUnknown)
    // Adds a reference to the device.
    virtual void GetDevice(ID3D11Device** device) = 0;
};

// Lets buffers and textures travel through one pointer type in calls such as Map,
// UpdateSubresource and the view creators. GetType tells them apart by dimension number, 1 for a
// buffer and 3 for a 2D texture.
struct ID3D11Resource : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11Resource, ID3D11DeviceChild)
    virtual void GetType(D3D11_RESOURCE_DIMENSION* dimension) = 0;
};

struct ID3D11Buffer : ID3D11Resource {
    WIN32_COM_INTERFACE(ID3D11Buffer, ID3D11Resource)
    virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;
};

struct ID3D11Texture2D : ID3D11Resource {
    WIN32_COM_INTERFACE(ID3D11Texture2D, ID3D11Resource)
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};

// A view is how a resource reaches a pipeline slot: it fixes a format and a range of mips, slices
// or elements. One resource can have several views, and GetResource leads back from a view to what
// it covers.
struct ID3D11View : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11View, ID3D11DeviceChild)
    // Adds a reference to the resource.
    virtual void GetResource(ID3D11Resource** resource) = 0;
};

struct ID3D11RenderTargetView : ID3D11View {
    WIN32_COM_INTERFACE(ID3D11RenderTargetView, ID3D11View)
    virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) = 0;
};

struct ID3D11DepthStencilView : ID3D11View {
    WIN32_COM_INTERFACE(ID3D11DepthStencilView, ID3D11View)
    virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) = 0;
};

struct ID3D11ShaderResourceView : ID3D11View {
    WIN32_COM_INTERFACE(ID3D11ShaderResourceView, ID3D11View)
    virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

struct ID3D11SamplerState : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11SamplerState, ID3D11DeviceChild)
    virtual void GetDesc(D3D11_SAMPLER_DESC* desc) = 0;
};

struct ID3D11BlendState : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11BlendState, ID3D11DeviceChild)
    virtual void GetDesc(D3D11_BLEND_DESC* desc) = 0;
};

// Adds the 11.1 description, which carries logic operations. GetDesc stays available through the
// base, so code that knows just the 11.0 form can still query the same object.
struct ID3D11BlendState1 : ID3D11BlendState {
    WIN32_COM_INTERFACE(ID3D11BlendState1, ID3D11BlendState)
    virtual void GetDesc1(D3D11_BLEND_DESC1* desc) = 0;
};

struct ID3D11RasterizerState : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11RasterizerState, ID3D11DeviceChild)
    virtual void GetDesc(D3D11_RASTERIZER_DESC* desc) = 0;
};

// Adds GetDesc1, whose record extends the 11.0 one with ForcedSampleCount.
struct ID3D11RasterizerState1 : ID3D11RasterizerState {
    WIN32_COM_INTERFACE(ID3D11RasterizerState1, ID3D11RasterizerState)
    virtual void GetDesc1(D3D11_RASTERIZER_DESC1* desc) = 0;
};

struct ID3D11DepthStencilState : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11DepthStencilState, ID3D11DeviceChild)
    virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) = 0;
};

// Has no methods of its own; like the two shader interfaces below, it is a distinct type with its
// own iid, so the compiler rejects binding it to the wrong stage.
struct ID3D11InputLayout : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11InputLayout, ID3D11DeviceChild)
};

struct ID3D11VertexShader : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11VertexShader, ID3D11DeviceChild)
};

struct ID3D11PixelShader : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11PixelShader, ID3D11DeviceChild)
};

// Not served; only named by the shader-creation signatures.
struct ID3D11ClassLinkage;
struct ID3D11ClassInstance;
struct ID3D11UnorderedAccessView;

// The result of FinishCommandList on a deferred context and the input of ExecuteCommandList. It is
// a separate counted object, so the context that recorded it can go on to record the next list.
struct ID3D11CommandList : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11CommandList, ID3D11DeviceChild)
    virtual UINT GetContextFlags() = 0;
};

// The binding methods take a first slot and a count, and entry i of the array goes to slot start +
// i. A null entry clears its slot. Bindings persist from draw to draw until replaced or reset by
// ClearState. The methods are virtual, so inserting or reordering one moves vtable slots on the
// usual ABIs and needs callers and implementers rebuilt together.
struct ID3D11DeviceContext : ID3D11DeviceChild {
    WIN32_COM_INTERFACE(ID3D11DeviceContext, ID3D11DeviceChild)
    virtual void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) = 0;
    // Pixel shader resources and render targets must not overlap: Direct3D 11 does not let the
    // same subresource be bound for reading and writing at once, so a pass that samples an earlier
    // target has to unbind it as a target first.
    virtual void PSSetShaderResources(UINT start, UINT count,
                                      ID3D11ShaderResourceView* const* views) = 0;
    virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances,
                             UINT instance_count) = 0;
    virtual void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) = 0;
    virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances,
                             UINT instance_count) = 0;
    // base_vertex is signed and is added to the index read from the index buffer before the vertex
    // is fetched: index 5 with base_vertex -2 fetches vertex 3.
    virtual void DrawIndexed(UINT index_count, UINT start_index, INT base_vertex) = 0;
    virtual void Draw(UINT vertex_count, UINT start_vertex) = 0;
    // On success mapped receives the pointer and pitches, which stay valid until the matching
    // Unmap. Check the result before using pData, since a refused map provides no memory to write.
    // WRITE_DISCARD gives up the old contents, so the caller must rewrite whatever later draws
    // will read.
    virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                        D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
    virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
    virtual void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) = 0;
    virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
    // The three arrays run in parallel, with count entries apiece, and strides and offsets are in
    // bytes. With stride 32 and offset 64, vertex 2 starts at byte 64 + 2 * 32 = 128.
    virtual void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers,
                                    const UINT* strides, const UINT* offsets) = 0;
    // The format gives the index width, 16 or 32 bits, and offset is in bytes, unlike start_index
    // in DrawIndexed, which counts indices.
    virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
    virtual void IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY topology) = 0;
    // Replaces the whole set of targets together with the depth buffer: slots from count upwards
    // are unbound, and a null depth_stencil leaves no depth buffer. To change one target the
    // caller passes the others again.
    virtual void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                                    ID3D11DepthStencilView* depth_stencil) = 0;
    // A null state selects the default blend state, and a null factor means {1, 1, 1, 1}. Bits of
    // sample_mask that are zero disable writes to those samples.
    virtual void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4],
                                 UINT sample_mask) = 0;
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state,
                                        UINT stencil_reference) = 0;
    virtual void RSSetState(ID3D11RasterizerState* state) = 0;
    virtual void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) = 0;
    // A null box updates the whole subresource. row_pitch is the distance in bytes between rows of
    // the source data, so it may be larger than the row itself when the source is padded.
    virtual void UpdateSubresource(ID3D11Resource* resource, UINT subresource,
                                   const D3D11_BOX* box, const void* data, UINT row_pitch,
                                   UINT depth_pitch) = 0;
    virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) = 0;
    // flags picks the parts to clear, D3D11_CLEAR_DEPTH, D3D11_CLEAR_STENCIL or both; the value
    // for a part that is not picked is ignored.
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth,
                                       UINT8 stencil) = 0;
    // With restore_state TRUE the bindings the context had before the call come back afterwards.
    // With FALSE the context is left in the default state, so the caller has to bind everything
    // again before its next draw.
    virtual void ExecuteCommandList(ID3D11CommandList* list, BOOL restore_state) = 0;
    virtual void ClearState() = 0;
    virtual void Flush() = 0;
    virtual D3D11_DEVICE_CONTEXT_TYPE GetType() = 0;
    // Closes the recording and starts a new one. restore_state here concerns the deferred context
    // itself: TRUE keeps its current bindings for the next recording, FALSE starts that recording
    // from the default state.
    virtual HRESULT FinishCommandList(BOOL restore_state, ID3D11CommandList** list) = 0;
};

struct ID3D11DeviceContext1 : ID3D11DeviceContext {
    WIN32_COM_INTERFACE(ID3D11DeviceContext1, ID3D11DeviceContext)
    // `first` and `counts` are in 16-byte constants, each a multiple of 16, a count at most
    // 4096; a window may extend past the buffer's end.
    virtual void VSSetConstantBuffers1(UINT start, UINT count, ID3D11Buffer* const* buffers,
                                       const UINT* first, const UINT* counts) = 0;
    // The window is given in constants of 16 bytes: first 16 and count 16 select bytes 256 to 511.
    // This lets many draws share one large buffer, each reading its own window.
    virtual void PSSetConstantBuffers1(UINT start, UINT count, ID3D11Buffer* const* buffers,
                                       const UINT* first, const UINT* counts) = 0;
    // Tells the runtime that the contents behind the view are no longer needed. What is read there
    // afterwards is undefined until it is written again.
    virtual void DiscardView(ID3D11View* view) = 0;
};

// Creation methods return an HRESULT and hand over a new object with one reference that the caller
// must release. For the state objects a null out-parameter is a way to validate the description
// without creating anything, reported as S_FALSE.
struct ID3D11Device : IUnknown {
    WIN32_COM_INTERFACE(ID3D11Device, IUnknown)
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                                 ID3D11Buffer** buffer) = 0;
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc,
                                    const D3D11_SUBRESOURCE_DATA* data,
                                    ID3D11Texture2D** texture) = 0;
    // A null desc asks for a view of the whole resource in the resource's own format, which
    // therefore has to be a typed one.
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource,
                                             const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D11ShaderResourceView** view) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource,
                                           const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                           ID3D11RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* resource,
                                           const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                           ID3D11DepthStencilView** view) = 0;
    // The bytecode is that of a vertex shader: its input signature is what the elements are
    // matched against, so the layout suits shaders with a compatible signature.
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                                      const void* bytecode, SIZE_T size,
                                      ID3D11InputLayout** layout) = 0;
    virtual HRESULT CreateVertexShader(const void* bytecode, SIZE_T size,
                                       ID3D11ClassLinkage* linkage,
                                       ID3D11VertexShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* bytecode, SIZE_T size,
                                      ID3D11ClassLinkage* linkage,
                                      ID3D11PixelShader** shader) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
                                            ID3D11DepthStencilState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc,
                                          ID3D11RasterizerState** state) = 0;
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc,
                                       ID3D11SamplerState** state) = 0;
    virtual HRESULT CreateDeferredContext(UINT flags, ID3D11DeviceContext** context) = 0;
    // size must equal the size of the record that belongs to the feature; a mismatch is refused
    // rather than partly filled.
    virtual HRESULT CheckFeatureSupport(D3D11_FEATURE feature, void* data, UINT size) = 0;
    virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
    virtual UINT GetCreationFlags() = 0;
    virtual void GetImmediateContext(ID3D11DeviceContext** context) = 0;
};

// Reached through QueryInterface on the base device, which answers E_NOINTERFACE when the runtime
// has no 11.1. Callers need a fallback to the 11.0 methods for that case.
struct ID3D11Device1 : ID3D11Device {
    WIN32_COM_INTERFACE(ID3D11Device1, ID3D11Device)
    virtual void GetImmediateContext1(ID3D11DeviceContext1** context) = 0;
    virtual HRESULT CreateDeferredContext1(UINT flags, ID3D11DeviceContext1** context) = 0;
    virtual HRESULT CreateBlendState1(const D3D11_BLEND_DESC1* desc,
                                      ID3D11BlendState1** state) = 0;
    virtual HRESULT CreateRasterizerState1(const D3D11_RASTERIZER_DESC1* desc,
                                           ID3D11RasterizerState1** state) = 0;
};

// A reference to the interface's own iid, not a second copy, so the two names cannot drift apart.
inline constexpr const IID& IID_ID3D11Texture2D = ID3D11Texture2D::iid;

// The value a caller passes as sdk_version to D3D11CreateDevice.
inline constexpr UINT D3D11_SDK_VERSION = 7;

// The first requested level not above the runtime's maximum wins; an empty list means
// {11_0, 10_1, 10_0, 9_3, 9_2, 9_1}. 11_1 in the list on a runtime without 11.1 is
// E_INVALIDARG; no level supported is DXGI_ERROR_UNSUPPORTED. An adapter needs driver type
// UNKNOWN. On failure every out-parameter is null and the level 0.
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver_type, void* software,
                          UINT flags, const D3D_FEATURE_LEVEL* levels, UINT level_count,
                          UINT sdk_version, ID3D11Device** device, D3D_FEATURE_LEVEL* level,
                          ID3D11DeviceContext** immediate_context);

} // namespace win32
