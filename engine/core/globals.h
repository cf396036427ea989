#pragma once
// The registry through which the application hands its shared services to everything built
// after them: one instance per type, found by the type's run-time name.
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

namespace vyre {

// Owns nothing: whoever registers an object keeps it alive while the registry is used.
// Takes no lock: every set happens on the main thread before other threads start; later
// lookups only read.
class globals {
public:
    globals() = default;
    globals(const globals&) = delete;
    globals& operator=(const globals&) = delete;

    // Stores `object` under `type_name`, replacing an earlier entry; returns `object`.
    void* set(const char* type_name, void* object);
    // The pointer stored under `type_name`, or null.
    void* get(const char* type_name) const;

    // Register and look up with the exact type that is looked up later. An object that is
    // found under several types (a device under its back-end type and its interface) is
    // registered once per type, so each pointer addresses the right subobject.
    template <typename T>
    T* set(T* object) {
        set(typeid(T).name(), const_cast<void*>(static_cast<const void*>(object)));
        return object;
    }
    template <typename T>
    T* get() const {
        return static_cast<T*>(get(typeid(T).name()));
    }

private:
    // Keys are the mangled names the compiler gives (only this process compares them).
    std::map<std::string, void*, std::less<>> m_entries;
};

} // namespace vyre
