#pragma once
// Buffers and 2D textures with real memory: one zero-filled block per subresource
// (subresource = mip + slice x mips), so pages nothing writes stay virtual. Clears of a
// whole subresource are kept as a pending fill and written only when the memory is read
// or written by the CPU, as a GPU would do the work out of the caller's sight.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/d3d11/device_child.h"

namespace win32::d3d11 {

struct free_deleter {
    void operator()(std::byte* bytes) const { std::free(bytes); }
};

// A clear not yet written: colour components, or depth and stencil.
struct pending_fill {
    bool pending = false;
    std::array<float, 4> values{};
};

class subresource_memory {
public:
    // Null bytes when the memory cannot be had.
    subresource_memory(std::size_t size, UINT row_pitch, UINT depth_pitch);

    std::byte* bytes() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    UINT row_pitch() const { return m_row_pitch; }
    UINT depth_pitch() const { return m_depth_pitch; }

    pending_fill fill;

private:
    std::unique_ptr<std::byte, free_deleter> m_bytes;
    std::size_t m_size;
    UINT m_row_pitch;
    UINT m_depth_pitch;
};

// What buffers and textures share: their usage, CPU access and bind flags, their
// subresources and which of those are mapped.
class resource_storage {
public:
    resource_storage(D3D11_USAGE usage, UINT cpu_access, UINT bind_flags, DXGI_FORMAT format,
                     std::vector<subresource_memory> subresources);

    D3D11_USAGE usage() const { return m_usage; }
    UINT cpu_access() const { return m_cpu_access; }
    UINT bind_flags() const { return m_bind_flags; }
    DXGI_FORMAT format() const { return m_format; }
    UINT subresource_count() const { return static_cast<UINT>(m_subresources.size()); }
    subresource_memory& subresource(UINT index) { return m_subresources[index]; }
    bool allocated() const;

    // Marks the subresource mapped; false when it already was.
    bool begin_map(UINT index);
    // False when it was not mapped.
    bool end_map(UINT index);
    bool is_mapped(UINT index) const;
    bool any_mapped() const { return m_mapped_count.load(std::memory_order_relaxed) > 0; }

    // Writes a pending fill into the memory (before the CPU reads or writes it).
    void materialise(UINT index);
    // Clears to `values` (colour, or depth and stencil as selected by `depth_stencil`).
    void clear(UINT index, const std::array<float, 4>& values);
    void clear_depth_stencil(UINT index, UINT flags, float depth, UINT8 stencil);

private:
    D3D11_USAGE m_usage;
    UINT m_cpu_access;
    UINT m_bind_flags;
    DXGI_FORMAT m_format;
    std::vector<subresource_memory> m_subresources;
    std::unique_ptr<std::atomic<bool>[]> m_mapped;
    std::atomic<int> m_mapped_count{0};
};

class buffer final : public device_child<ID3D11Buffer> {
public:
    buffer(std::shared_ptr<device_state> state, const D3D11_BUFFER_DESC& desc,
           std::vector<subresource_memory> memory);

    void GetType(D3D11_RESOURCE_DIMENSION* dimension) override;
    void GetDesc(D3D11_BUFFER_DESC* desc) override;

    const D3D11_BUFFER_DESC& desc() const { return m_desc; }
    resource_storage& storage() { return m_storage; }

private:
    D3D11_BUFFER_DESC m_desc;
    resource_storage m_storage;
};

class texture_2d final : public device_child<ID3D11Texture2D> {
public:
    texture_2d(std::shared_ptr<device_state> state, const D3D11_TEXTURE2D_DESC& desc,
               std::vector<subresource_memory> memory);

    void GetType(D3D11_RESOURCE_DIMENSION* dimension) override;
    void GetDesc(D3D11_TEXTURE2D_DESC* desc) override;

    // MipLevels resolved: never 0.
    const D3D11_TEXTURE2D_DESC& desc() const { return m_desc; }
    resource_storage& storage() { return m_storage; }

private:
    D3D11_TEXTURE2D_DESC m_desc;
    resource_storage m_storage;
};

// The storage of one of this layer's resources.
resource_storage& storage_of(ID3D11Resource* resource);

// Mip levels of a full chain down to 1x1.
UINT full_mip_count(UINT width, UINT height);

// Creation with the release runtime's rules: E_INVALIDARG for a description it refuses,
// E_OUTOFMEMORY when memory cannot be had, S_FALSE for a valid description without an
// out-pointer. The 11.1 runtime lifts the 64 KiB limit of constant buffers.
HRESULT create_buffer(std::shared_ptr<device_state> state, const D3D11_BUFFER_DESC* desc,
                      const D3D11_SUBRESOURCE_DATA* data, ID3D11Buffer** result);
HRESULT create_texture_2d(std::shared_ptr<device_state> state, const D3D11_TEXTURE2D_DESC* desc,
                          const D3D11_SUBRESOURCE_DATA* data, ID3D11Texture2D** result);

} // namespace win32::d3d11
