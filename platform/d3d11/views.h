#pragma once
// Render-target, depth-stencil and shader-resource views. A view holds a reference to its
// resource and knows the mips and slices it covers.
#include <memory>

#include "platform/d3d11/device_child.h"
#include "platform/d3d11/resources.h"

namespace win32::d3d11 {

// The subresources a view covers.
struct view_range {
    UINT first_mip = 0;
    UINT mip_count = 1;
    UINT first_slice = 0;
    UINT slice_count = 1;
    UINT resource_mips = 1;
};

template <class Interface, class Desc>
class resource_view : public device_child<Interface> {
public:
    resource_view(std::shared_ptr<device_state> state, ID3D11Resource* resource, const Desc& desc,
                  const view_range& range)
        : device_child<Interface>(std::move(state)),
          m_resource(resource),
          m_storage(&storage_of(resource)),
          m_desc(desc),
          m_range(range) {}

    void GetResource(ID3D11Resource** resource) override {
        m_resource->AddRef();
        *resource = m_resource.get();
    }
    void GetDesc(Desc* desc) override { *desc = m_desc; }

    ID3D11Resource* resource() const { return m_resource.get(); }
    resource_storage& storage() const { return *m_storage; }
    const Desc& desc() const { return m_desc; }
    const view_range& range() const { return m_range; }

    // Calls `visit` with each covered subresource index.
    template <class Visit>
    void for_each_subresource(Visit&& visit) const {
        for (UINT slice = 0; slice < m_range.slice_count; ++slice) {
            for (UINT mip = 0; mip < m_range.mip_count; ++mip) {
                visit(D3D11CalcSubresource(m_range.first_mip + mip, m_range.first_slice + slice,
                                           m_range.resource_mips));
            }
        }
    }

private:
    com_ptr<ID3D11Resource> m_resource;
    resource_storage* m_storage;
    Desc m_desc;
    view_range m_range;
};

using render_target_view = resource_view<ID3D11RenderTargetView, D3D11_RENDER_TARGET_VIEW_DESC>;
using depth_stencil_view = resource_view<ID3D11DepthStencilView, D3D11_DEPTH_STENCIL_VIEW_DESC>;
using shader_resource_view =
    resource_view<ID3D11ShaderResourceView, D3D11_SHADER_RESOURCE_VIEW_DESC>;

// A null description means the whole resource in its own format, which a typeless resource
// does not have.
HRESULT create_render_target_view(std::shared_ptr<device_state> state, ID3D11Resource* resource,
                                  const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                  ID3D11RenderTargetView** result);
HRESULT create_depth_stencil_view(std::shared_ptr<device_state> state, ID3D11Resource* resource,
                                  const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                  ID3D11DepthStencilView** result);
HRESULT create_shader_resource_view(std::shared_ptr<device_state> state, ID3D11Resource* resource,
                                    const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                    ID3D11ShaderResourceView** result);

// The layer's own view behind any of the three view interfaces.
render_target_view* as_render_target(ID3D11RenderTargetView* view);
depth_stencil_view* as_depth_stencil(ID3D11DepthStencilView* view);
shader_resource_view* as_shader_resource(ID3D11ShaderResourceView* view);

} // namespace win32::d3d11
