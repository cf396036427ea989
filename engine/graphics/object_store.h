#pragma once
// A back-end device's ownership of the native objects its handles point at: each handle's
// pointer is the address of an object held here until the matching destroy call takes it
// back; whatever is left goes with the device.
#include <memory>
#include <unordered_map>

namespace vyre::graphics {

template <typename T>
class object_store {
public:
    T* add(std::unique_ptr<T> object) {
        T* address = object.get();
        m_objects.emplace(address, std::move(object));
        return address;
    }
    // Null for an address the store does not hold.
    std::unique_ptr<T> take(const void* address) {
        auto node = m_objects.extract(static_cast<T*>(const_cast<void*>(address)));
        return node.empty() ? nullptr : std::move(node.mapped());
    }
    bool contains(const void* address) const {
        return m_objects.contains(static_cast<T*>(const_cast<void*>(address)));
    }
    std::size_t size() const { return m_objects.size(); }
    // Hands every object to `release`, then forgets them.
    template <typename F>
    void drain(F release) {
        for (auto& [address, object] : m_objects) release(*object);
        m_objects.clear();
    }

private:
    std::unordered_map<T*, std::unique_ptr<T>> m_objects;
};

} // namespace vyre::graphics
