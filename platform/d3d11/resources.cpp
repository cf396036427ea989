#include "platform/d3d11/resources.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/dxgi/dxgi_format.h"

namespace win32::d3d11 {
namespace {

constexpr UINT known_bind_flags = 0xFF;
constexpr UINT cpu_access_flags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;

std::byte* allocate(std::size_t size) {
    // calloc: zeroed, 16-byte aligned, and large blocks come as untouched mapped pages.
    return static_cast<std::byte*>(std::calloc(std::max<std::size_t>(size, 1), 1));
}

std::uint16_t half_of(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127 + 15;
    const std::uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent <= 0) return static_cast<std::uint16_t>(sign);
    if (exponent >= 31) return static_cast<std::uint16_t>(sign | 0x7C00);
    return static_cast<std::uint16_t>(sign | (exponent << 10) | (mantissa >> 13));
}

std::uint32_t unorm(float value, std::uint32_t maximum) {
    const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(clamped * static_cast<float>(maximum)));
}

template <class T>
std::size_t put(std::byte* out, T value) {
    std::memcpy(out, &value, sizeof value);
    return sizeof value;
}

// One texel of `format` holding the clear values; its size, or 0 when the format is not
// one a clear can write (the texel is then zero).
std::size_t encode_texel(DXGI_FORMAT format, const std::array<float, 4>& v, std::byte* out) {
    switch (format) {
    case 2: {
        std::size_t n = 0;
        for (float c : v) n += put(out + n, c);
        return n;
    }
    case 10: {
        std::size_t n = 0;
        for (float c : v) n += put(out + n, half_of(c));
        return n;
    }
    case 24:
        return put(out, unorm(v[0], 1023) | unorm(v[1], 1023) << 10 | unorm(v[2], 1023) << 20 |
                            unorm(v[3], 3) << 30);
    case 27:
    case 28:
    case 29:
        return put(out, unorm(v[0], 255) | unorm(v[1], 255) << 8 | unorm(v[2], 255) << 16 |
                            unorm(v[3], 255) << 24);
    case 87:
    case 88:
    case 90:
    case 91:
        return put(out, unorm(v[2], 255) | unorm(v[1], 255) << 8 | unorm(v[0], 255) << 16 |
                            unorm(v[3], 255) << 24);
    case 34: return put(out, static_cast<std::uint32_t>(half_of(v[0]) | half_of(v[1]) << 16));
    case 40:
    case 41: return put(out, v[0]);
    case 45: return put(out, unorm(v[0], 0xFFFFFF) | static_cast<std::uint32_t>(v[1]) << 24);
    case 54: return put(out, half_of(v[0]));
    case 55:
    case 56: return put(out, static_cast<std::uint16_t>(unorm(v[0], 0xFFFF)));
    case 61: return put(out, static_cast<std::uint8_t>(unorm(v[0], 255)));
    default: return 0;
    }
}

void fill_pattern(std::byte* bytes, std::size_t size, const std::byte* texel, std::size_t texel_size) {
    if (texel_size == 0) {
        std::memset(bytes, 0, size);
        return;
    }
    for (std::size_t at = 0; at + texel_size <= size; at += texel_size) {
        std::memcpy(bytes + at, texel, texel_size);
    }
}

bool is_known_usage(D3D11_USAGE usage) { return usage <= D3D11_USAGE_STAGING; }

// The access rules every resource shares.
bool valid_usage(D3D11_USAGE usage, UINT cpu_access, UINT bind_flags, bool has_data) {
    if (!is_known_usage(usage) || (cpu_access & ~cpu_access_flags) != 0) return false;
    if ((bind_flags & ~known_bind_flags) != 0) return false;
    switch (usage) {
    case D3D11_USAGE_DEFAULT: return cpu_access == 0;
    case D3D11_USAGE_IMMUTABLE: return cpu_access == 0 && has_data;
    case D3D11_USAGE_DYNAMIC:
        return cpu_access == D3D11_CPU_ACCESS_WRITE &&
               (bind_flags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL |
                              D3D11_BIND_UNORDERED_ACCESS)) == 0;
    default: return bind_flags == 0 && cpu_access != 0;
    }
}

bool valid_buffer(const D3D11_BUFFER_DESC& desc, bool has_data, bool runtime_11_1) {
    if (desc.ByteWidth == 0 ||
        !valid_usage(desc.Usage, desc.CPUAccessFlags, desc.BindFlags, has_data)) {
        return false;
    }
    if ((desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0) {
        if (desc.BindFlags != D3D11_BIND_CONSTANT_BUFFER || desc.ByteWidth % 16 != 0) return false;
        if (!runtime_11_1 && desc.ByteWidth > 65536) return false;
    }
    // The stride matters only to structured buffers; other buffers may carry any value.
    if ((desc.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED) != 0) {
        const UINT stride = desc.StructureByteStride;
        if (stride == 0 || stride % 4 != 0 || stride > 2048 || desc.ByteWidth % stride != 0) {
            return false;
        }
    }
    return true;
}

bool valid_texture_format(const D3D11_TEXTURE2D_DESC& desc) {
    const dxgi_format_info* info = find_format_info(desc.Format);
    if (info == nullptr) return false;
    const bool output = (desc.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL)) != 0;
    if (info->block_compressed && output) return false;
    // A depth format cannot be sampled: such textures are made typeless and viewed twice.
    if (info->depth && (desc.BindFlags & D3D11_BIND_SHADER_RESOURCE) != 0) return false;
    // Typeless families with a depth member may be bound as depth too.
    const bool depth_family = info->typeless == 19 || info->typeless == 39 ||
                              info->typeless == 44 || info->typeless == 53;
    if ((desc.BindFlags & D3D11_BIND_DEPTH_STENCIL) != 0 &&
        !(info->depth || (depth_family && is_typeless(desc.Format)))) {
        return false;
    }
    if (info->depth && (desc.BindFlags & D3D11_BIND_RENDER_TARGET) != 0) return false;
    return true;
}

bool valid_texture(const D3D11_TEXTURE2D_DESC& desc, bool has_data) {
    if (desc.Width < 1 || desc.Width > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION || desc.Height < 1 ||
        desc.Height > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION || desc.ArraySize < 1 ||
        desc.ArraySize > D3D11_REQ_TEXTURE2D_ARRAY_AXIS_DIMENSION) {
        return false;
    }
    if (desc.MipLevels > full_mip_count(desc.Width, desc.Height)) return false;
    if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) return false;
    if ((desc.BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER |
                           D3D11_BIND_CONSTANT_BUFFER)) != 0) {
        return false;
    }
    if (!valid_usage(desc.Usage, desc.CPUAccessFlags, desc.BindFlags, has_data)) return false;
    if (desc.Usage == D3D11_USAGE_DYNAMIC && (desc.MipLevels != 1 || desc.ArraySize != 1)) {
        return false;
    }
    return valid_texture_format(desc);
}

std::vector<subresource_memory> texture_memory(const D3D11_TEXTURE2D_DESC& desc) {
    std::vector<subresource_memory> memory;
    memory.reserve(static_cast<std::size_t>(desc.MipLevels) * desc.ArraySize);
    for (UINT slice = 0; slice < desc.ArraySize; ++slice) {
        for (UINT mip = 0; mip < desc.MipLevels; ++mip) {
            const UINT width = std::max(1u, desc.Width >> mip);
            const UINT height = std::max(1u, desc.Height >> mip);
            const UINT64 bytes = subresource_bytes(desc.Format, width, height);
            const auto row = static_cast<UINT>(row_bytes(desc.Format, width));
            memory.emplace_back(static_cast<std::size_t>(bytes), row, static_cast<UINT>(bytes));
        }
    }
    return memory;
}

// Rows of block-compressed formats are rows of blocks.
UINT row_count(DXGI_FORMAT format, UINT height) {
    const dxgi_format_info* info = find_format_info(format);
    return info != nullptr && info->block_compressed ? std::max(1u, (height + 3) / 4) : height;
}

bool all_allocated(const std::vector<subresource_memory>& memory) {
    return std::all_of(memory.begin(), memory.end(),
                       [](const subresource_memory& m) { return m.bytes() != nullptr; });
}

} // namespace

subresource_memory::subresource_memory(std::size_t size, UINT row_pitch, UINT depth_pitch)
    : m_bytes(allocate(size)), m_size(size), m_row_pitch(row_pitch), m_depth_pitch(depth_pitch) {}

resource_storage::resource_storage(D3D11_USAGE usage, UINT cpu_access, UINT bind_flags,
                                   DXGI_FORMAT format, std::vector<subresource_memory> subresources)
    : m_usage(usage),
      m_cpu_access(cpu_access),
      m_bind_flags(bind_flags),
      m_format(format),
      m_subresources(std::move(subresources)),
      m_mapped(std::make_unique<std::atomic<bool>[]>(m_subresources.size())) {}

bool resource_storage::allocated() const { return all_allocated(m_subresources); }

bool resource_storage::begin_map(UINT index) {
    if (m_mapped[index].exchange(true, std::memory_order_acq_rel)) return false;
    m_mapped_count.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool resource_storage::end_map(UINT index) {
    if (!m_mapped[index].exchange(false, std::memory_order_acq_rel)) return false;
    m_mapped_count.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

bool resource_storage::is_mapped(UINT index) const {
    return m_mapped[index].load(std::memory_order_relaxed);
}

void resource_storage::materialise(UINT index) {
    subresource_memory& memory = m_subresources[index];
    if (!memory.fill.pending) return;
    std::byte texel[16] = {};
    const std::size_t size = encode_texel(m_format, memory.fill.values, texel);
    fill_pattern(memory.bytes(), memory.size(), texel, size);
    memory.fill.pending = false;
}

void resource_storage::clear(UINT index, const std::array<float, 4>& values) {
    m_subresources[index].fill = {true, values};
}

void resource_storage::clear_depth_stencil(UINT index, UINT flags, float depth, UINT8 stencil) {
    const bool has_stencil = m_format == DXGI_FORMAT_D24_UNORM_S8_UINT || m_format == 20;
    const UINT whole = has_stencil ? (D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL) : D3D11_CLEAR_DEPTH;
    if ((flags & whole) == whole) {
        m_subresources[index].fill = {true, {depth, static_cast<float>(stencil), 0.0f, 0.0f}};
        return;
    }
    if ((flags & whole) == 0) return;
    // Only one of the two: written now, keeping the other.
    materialise(index);
    subresource_memory& memory = m_subresources[index];
    if (m_format != DXGI_FORMAT_D24_UNORM_S8_UINT) return;
    for (std::size_t at = 0; at + 4 <= memory.size(); at += 4) {
        std::uint32_t texel = 0;
        std::memcpy(&texel, memory.bytes() + at, 4);
        texel = (flags & D3D11_CLEAR_DEPTH) != 0 ? (texel & 0xFF000000u) | unorm(depth, 0xFFFFFF)
                                                 : (texel & 0x00FFFFFFu) | std::uint32_t{stencil} << 24;
        std::memcpy(memory.bytes() + at, &texel, 4);
    }
}

buffer::buffer(std::shared_ptr<device_state> state, const D3D11_BUFFER_DESC& desc,
               std::vector<subresource_memory> memory)
    : device_child(std::move(state)),
      m_desc(desc),
      m_storage(desc.Usage, desc.CPUAccessFlags, desc.BindFlags, DXGI_FORMAT_UNKNOWN,
                std::move(memory)) {}

void buffer::GetType(D3D11_RESOURCE_DIMENSION* dimension) {
    *dimension = D3D11_RESOURCE_DIMENSION_BUFFER;
}

void buffer::GetDesc(D3D11_BUFFER_DESC* desc) { *desc = m_desc; }

texture_2d::texture_2d(std::shared_ptr<device_state> state, const D3D11_TEXTURE2D_DESC& desc,
                       std::vector<subresource_memory> memory)
    : device_child(std::move(state)),
      m_desc(desc),
      m_storage(desc.Usage, desc.CPUAccessFlags, desc.BindFlags, desc.Format, std::move(memory)) {}

void texture_2d::GetType(D3D11_RESOURCE_DIMENSION* dimension) {
    *dimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D;
}

void texture_2d::GetDesc(D3D11_TEXTURE2D_DESC* desc) { *desc = m_desc; }

resource_storage& storage_of(ID3D11Resource* resource) {
    D3D11_RESOURCE_DIMENSION dimension = 0;
    resource->GetType(&dimension);
    if (dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        return static_cast<buffer*>(static_cast<ID3D11Buffer*>(resource))->storage();
    }
    return static_cast<texture_2d*>(static_cast<ID3D11Texture2D*>(resource))->storage();
}

UINT full_mip_count(UINT width, UINT height) {
    UINT levels = 1;
    for (UINT side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

HRESULT create_buffer(std::shared_ptr<device_state> state, const D3D11_BUFFER_DESC* desc,
                      const D3D11_SUBRESOURCE_DATA* data, ID3D11Buffer** result) {
    if (result != nullptr) *result = nullptr;
    const bool has_data = data != nullptr && data->pSysMem != nullptr;
    if (desc == nullptr || !valid_buffer(*desc, has_data, state->runtime().has_11_1)) {
        return E_INVALIDARG;
    }
    if (result == nullptr) return S_FALSE;
    std::vector<subresource_memory> memory;
    memory.emplace_back(desc->ByteWidth, desc->ByteWidth, desc->ByteWidth);
    if (!all_allocated(memory)) return E_OUTOFMEMORY;
    if (has_data) std::memcpy(memory.front().bytes(), data->pSysMem, desc->ByteWidth);
    *result = new buffer(std::move(state), *desc, std::move(memory));
    return S_OK;
}

HRESULT create_texture_2d(std::shared_ptr<device_state> state, const D3D11_TEXTURE2D_DESC* desc,
                          const D3D11_SUBRESOURCE_DATA* data, ID3D11Texture2D** result) {
    if (result != nullptr) *result = nullptr;
    if (desc == nullptr) return E_INVALIDARG;
    D3D11_TEXTURE2D_DESC resolved = *desc;
    if (resolved.MipLevels == 0) resolved.MipLevels = full_mip_count(desc->Width, desc->Height);
    if (!valid_texture(resolved, data != nullptr)) return E_INVALIDARG;
    std::vector<subresource_memory> memory = texture_memory(resolved);
    for (std::size_t i = 0; data != nullptr && i < memory.size(); ++i) {
        if (data[i].pSysMem == nullptr) return E_INVALIDARG;
        if (data[i].SysMemPitch < memory[i].row_pitch() && state->debug()) {
            state->report(D3D11_MESSAGE_SEVERITY_ERROR, "CREATETEXTURE2D_INVALIDINITIALDATA",
                          "CreateTexture2D: SysMemPitch is smaller than one row");
            return E_INVALIDARG;
        }
    }
    if (result == nullptr) return S_FALSE;
    if (!all_allocated(memory)) return E_OUTOFMEMORY;
    for (std::size_t i = 0; data != nullptr && i < memory.size(); ++i) {
        const UINT mip = static_cast<UINT>(i % resolved.MipLevels);
        const UINT rows = row_count(resolved.Format, std::max(1u, resolved.Height >> mip));
        const UINT row = memory[i].row_pitch();
        const auto* source = static_cast<const std::byte*>(data[i].pSysMem);
        const UINT pitch = std::max(data[i].SysMemPitch, 1u);
        for (UINT r = 0; r < rows; ++r) {
            std::memcpy(memory[i].bytes() + std::size_t{r} * row, source + std::size_t{r} * pitch,
                        std::min(row, pitch));
        }
    }
    *result = new texture_2d(std::move(state), resolved, std::move(memory));
    return S_OK;
}

} // namespace win32::d3d11
