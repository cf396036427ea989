#pragma once
// The software Direct3D 11.1 device: it creates resources, views, states, shaders and
// contexts, owns the immediate context, and answers for its info queue. Creation methods
// may be called from any thread.
#include <memory>

#include "platform/d3d11/context.h"
#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/d3d11_info_queue.h"
#include "platform/d3d11/device_state.h"
#include "platform/dxgi/swap_chain_backend.h"

namespace win32::d3d11 {

class device;

// The info queue is a view of the device, not an object of its own: it counts on the
// device's references.
class info_queue final : public ID3D11InfoQueue {
public:
    explicit info_queue(device& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT RegisterMessageCallback(D3D11_MESSAGE_CALLBACK callback, void* context,
                                    DWORD* cookie) override;
    HRESULT UnregisterMessageCallback(DWORD cookie) override;
    UINT64 GetNumStoredMessages() override;
    void ClearStoredMessages() override;

private:
    device& m_owner;
};

// The same for the swap chains' view of the device.
class back_buffer_source final : public swap_chain_backend {
public:
    explicit back_buffer_source(device& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT create_back_buffer(const DXGI_SWAP_CHAIN_DESC1& desc, IUnknown** buffer) override;
    IDXGIAdapter* adapter() override;

private:
    device& m_owner;
};

class device final : public com_object<ID3D11Device1> {
public:
    device(std::shared_ptr<device_state> state, com_ptr<IDXGIAdapter> adapter);
    ~device() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                         ID3D11Buffer** buffer) override;
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                            ID3D11Texture2D** texture) override;
    HRESULT CreateShaderResourceView(ID3D11Resource* resource,
                                     const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D11ShaderResourceView** view) override;
    HRESULT CreateRenderTargetView(ID3D11Resource* resource,
                                   const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                   ID3D11RenderTargetView** view) override;
    HRESULT CreateDepthStencilView(ID3D11Resource* resource,
                                   const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D11DepthStencilView** view) override;
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                              const void* bytecode, SIZE_T size,
                              ID3D11InputLayout** layout) override;
    HRESULT CreateVertexShader(const void* bytecode, SIZE_T size, ID3D11ClassLinkage* linkage,
                               ID3D11VertexShader** shader) override;
    HRESULT CreatePixelShader(const void* bytecode, SIZE_T size, ID3D11ClassLinkage* linkage,
                              ID3D11PixelShader** shader) override;
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) override;
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
                                    ID3D11DepthStencilState** state) override;
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc,
                                  ID3D11RasterizerState** state) override;
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc,
                               ID3D11SamplerState** state) override;
    HRESULT CreateDeferredContext(UINT flags, ID3D11DeviceContext** context) override;
    HRESULT CheckFeatureSupport(D3D11_FEATURE feature, void* data, UINT size) override;
    D3D_FEATURE_LEVEL GetFeatureLevel() override { return m_state->level(); }
    UINT GetCreationFlags() override { return m_state->flags(); }
    void GetImmediateContext(ID3D11DeviceContext** context) override;
    void GetImmediateContext1(ID3D11DeviceContext1** context) override;
    HRESULT CreateDeferredContext1(UINT flags, ID3D11DeviceContext1** context) override;
    HRESULT CreateBlendState1(const D3D11_BLEND_DESC1* desc, ID3D11BlendState1** state) override;
    HRESULT CreateRasterizerState1(const D3D11_RASTERIZER_DESC1* desc,
                                   ID3D11RasterizerState1** state) override;

    const std::shared_ptr<device_state>& shared_state() const { return m_state; }
    IDXGIAdapter* adapter() const { return m_adapter.get(); }

private:
    void* query_extra(REFIID riid) override;
    HRESULT new_deferred_context(UINT flags, context** result);

    std::shared_ptr<device_state> m_state;
    com_ptr<IDXGIAdapter> m_adapter;
    com_ptr<context> m_immediate;
    info_queue m_info_queue{*this};
    back_buffer_source m_back_buffers{*this};
};

device* as_device(ID3D11Device* native);

} // namespace win32::d3d11
