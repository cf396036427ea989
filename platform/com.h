#pragma once
// The component-object core the DirectX layers are built on: interface identifiers, result
// codes, IUnknown with its reference counting, the byte blob and the holder that releases
// what it holds. Interfaces are abstract classes in single-inheritance chains; an object
// is reached through another of its interfaces with QueryInterface (or static_cast up the
// chain), never by reinterpreting the pointer.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/types.h"

// Calling-convention markers of the Windows declarations; one convention here.
#define STDMETHODCALLTYPE
#define WINAPI

namespace win32 {

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;

// The layer's interface identifiers are its own: a 128-bit hash of the interface name, so
// two interfaces have the same identifier only if they have the same name.
constexpr GUID guid_from_name(std::string_view name) {
    std::uint64_t low = 0xcbf29ce484222325u;
    std::uint64_t high = 0x84222325cbf29ce4u;
    for (const char c : name) {
        low = (low ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        high = (high ^ static_cast<unsigned char>(c)) * 0x1000193u + low;
    }
    GUID guid;
    guid.Data1 = static_cast<std::uint32_t>(low >> 32);
    guid.Data2 = static_cast<std::uint16_t>(low >> 16);
    guid.Data3 = static_cast<std::uint16_t>(low);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<std::uint8_t>(high >> (8 * i));
    return guid;
}

// Declares an interface's identifier and the interface it extends; every interface of the
// layer opens with it.
#define WIN32_COM_INTERFACE(name, base)                                                     \
    static constexpr ::win32::GUID iid = ::win32::guid_from_name(#name);                    \
    using base_interface = base;

template <class Interface>
constexpr const GUID& uuid_of() {
    return std::remove_cvref_t<Interface>::iid;
}

} // namespace win32

// __uuidof(Interface) takes a type here, not an expression.
#define __uuidof(Interface) (::win32::uuid_of<Interface>())
// The identifier and the out-pointer of a creation or query call, from one `T**`.
#define IID_PPV_ARGS(pp)                                                                    \
    ::win32::uuid_of<std::remove_pointer_t<std::remove_reference_t<decltype(*(pp))>>>(),    \
        ::win32::ppv_argument(pp)

namespace win32 {

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

struct IUnknown {
    WIN32_COM_INTERFACE(IUnknown, IUnknown)
    // On failure *object is null and the result E_NOINTERFACE (E_POINTER for a null object).
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    template <class Interface>
    HRESULT QueryInterface(Interface** object) {
        return QueryInterface(uuid_of<Interface>(), reinterpret_cast<void**>(object));
    }

protected:
    ~IUnknown() = default;
};

template <class Interface>
void** ppv_argument(Interface** object) {
    static_assert(std::is_base_of_v<IUnknown, Interface>, "not a COM interface");
    return reinterpret_cast<void**>(object);
}

// The interface of `object` whose identifier is `riid`, looked up along Interface's chain;
// null when the chain has none.
template <class Interface>
void* find_in_chain(Interface* object, REFIID riid) {
    if (riid == Interface::iid) return object;
    if constexpr (std::is_same_v<Interface, IUnknown>) {
        return nullptr;
    } else {
        return find_in_chain<typename Interface::base_interface>(object, riid);
    }
}

// Implements IUnknown for an object of one interface chain. Counts start at 1: the creator
// holds the first reference. The last Release deletes the object.
template <class Interface>
class com_object : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        void* found = find_in_chain<Interface>(this, riid);
        if (found == nullptr) found = query_extra(riid);
        *object = found;
        if (found == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    com_object(const com_object&) = delete;
    com_object& operator=(const com_object&) = delete;

protected:
    com_object() = default;
    virtual ~com_object() = default;
    // Interfaces beyond the chain (the caller adds the reference); null when none.
    virtual void* query_extra(REFIID) { return nullptr; }

private:
    std::atomic<ULONG> m_references{1};
};

// Holds one reference to a COM object and releases it when reset or destroyed.
template <class T>
class com_ptr {
public:
    com_ptr() = default;
    com_ptr(std::nullptr_t) {}
    // Shares the object: adds a reference of its own.
    explicit com_ptr(T* object) : m_object(object) {
        if (m_object != nullptr) m_object->AddRef();
    }
    com_ptr(const com_ptr& other) : com_ptr(other.m_object) {}
    com_ptr(com_ptr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~com_ptr() { reset(); }

    // Takes over a reference the caller owns.
    static com_ptr adopt(T* object) {
        com_ptr holder;
        holder.m_object = object;
        return holder;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void reset() {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }
    // Gives up the reference without releasing it.
    [[nodiscard]] T* detach() { return std::exchange(m_object, nullptr); }
    // Releases what is held and returns the slot for an out-parameter to fill.
    T** receive() {
        reset();
        return &m_object;
    }
    // Another interface of the same object; empty when it has none.
    template <class Other>
    com_ptr<Other> as() const {
        com_ptr<Other> other;
        if (m_object != nullptr) m_object->QueryInterface(other.receive());
        return other;
    }

    friend bool operator==(const com_ptr& a, const com_ptr& b) { return a.m_object == b.m_object; }

private:
    T* m_object = nullptr;
};

// An immutable run of bytes: compiled shaders and compiler messages.
struct ID3D10Blob : IUnknown {
    WIN32_COM_INTERFACE(ID3D10Blob, IUnknown)
    virtual void* GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};
using ID3DBlob = ID3D10Blob;

// A zero-filled blob of `size` bytes. E_OUTOFMEMORY when it cannot be allocated.
HRESULT D3DCreateBlob(SIZE_T size, ID3DBlob** blob);
// A blob holding a copy of the bytes. A text blob ends in a NUL that its size counts, the
// form compilers hand their messages in.
com_ptr<ID3DBlob> make_blob(std::span<const std::byte> bytes);
com_ptr<ID3DBlob> make_text_blob(std::string_view text);

} // namespace win32
