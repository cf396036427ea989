/*
 * Backs the blob interface with a zero-filled byte vector whose size is fixed at construction.
 * D3DCreateBlob turns allocation failures into a result code, while make_blob and make_text_blob
 * let them propagate as exceptions.
 */
#include "platform/com.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace win32 {
namespace {

class blob final : public com_object<ID3DBlob> {
public:
    explicit blob(std::size_t size) : m_bytes(size) {}

    void* GetBufferPointer() override { return m_bytes.data(); }
    SIZE_T GetBufferSize() override { return m_bytes.size(); }

private:
    std::vector<std::byte> m_bytes;
};

} // namespace

HRESULT D3DCreateBlob(SIZE_T size, ID3DBlob** result) {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    try {
        *result = new blob(size);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::length_error&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

com_ptr<ID3DBlob> make_blob(std::span<const std::byte> bytes) {
    // The new blob already counts one reference, so adopt takes that one over; the sharing
    // constructor would add a second that nothing releases.
    com_ptr<ID3DBlob> result = com_ptr<ID3DBlob>::adopt(new blob(bytes.size()));
    if (!bytes.empty()) std::memcpy(result->GetBufferPointer(), bytes.data(), bytes.size());
    return result;
}

com_ptr<ID3DBlob> make_text_blob(std::string_view text) {
    // The vector zeroes the extra byte, which becomes the NUL: "abc" gives a size of 4.
    com_ptr<ID3DBlob> result = com_ptr<ID3DBlob>::adopt(new blob(text.size() + 1));
    std::memcpy(result->GetBufferPointer(), text.data(), text.size());
    return result;
}

} // namespace win32
