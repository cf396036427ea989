#include "engine/graphics/dx12/upload_buffer.h"

#include "engine/core/format.h"
#include "engine/graphics/dx12/dx12_error.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "upload_buffer";

} // namespace

upload_buffer::~upload_buffer() {
    if (m_resource && m_base != nullptr) m_resource->Unmap(0, nullptr);
}

win32::HRESULT upload_buffer::create(win32::ID3D12Device* device, std::uint64_t size, std::function<void()> flush) {
    using namespace win32;
    const D3D12_HEAP_PROPERTIES heap{D3D12_HEAP_TYPE_UPLOAD, D3D12_CPU_PAGE_PROPERTY_UNKNOWN, D3D12_MEMORY_POOL_UNKNOWN, 1, 1};
    const D3D12_RESOURCE_DESC desc{D3D12_RESOURCE_DIMENSION_BUFFER, 0, size, 1, 1, 1, DXGI_FORMAT_UNKNOWN, {1, 0},
                                   D3D12_TEXTURE_LAYOUT_ROW_MAJOR, D3D12_RESOURCE_FLAG_NONE};
    HRESULT result = device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_GENERIC_READ,
                                                     nullptr, IID_PPV_ARGS(m_resource.receive()));
    if (result != S_OK) return result;
    void* mapped = nullptr;
    result = m_resource->Map(0, nullptr, &mapped);
    if (result != S_OK) return result;
    m_base = m_cursor = static_cast<std::byte*>(mapped);
    m_end = m_base + m_resource->GetDesc().Width;
    m_flush = std::move(flush);
    return S_OK;
}

upload_allocation upload_buffer::allocate(std::uint64_t size, std::uint32_t alignment) {
    if (size > capacity()) {
        VYRE_DX12_FAIL(format_message("Upload of %1% bytes does not fit the %2%-byte upload ring", size, capacity()));
    }
    const std::uint64_t offset = (cursor_offset() + alignment - 1) / alignment * alignment;
    // An allocation ending exactly at the end wraps as well.
    if (offset >= capacity() || size >= capacity() - offset) {
        m_flush();
        m_cursor = m_base;
    } else {
        m_cursor = m_base + offset;
    }
    const upload_allocation allocation{m_cursor, size, cursor_offset()};
    m_cursor += size;
    return allocation;
}

} // namespace vyre::graphics::dx12
