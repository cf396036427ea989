/*
 * Keeps a map from type name to object pointer; lookups compare by string_view, so they build no
 * temporary key string.
 */
#include "engine/core/globals.h"

#include <string_view>

namespace vyre {

void* globals::set(const char* type_name, void* object) {
    m_entries.insert_or_assign(std::string(type_name), object);
    return object;
}

void* globals::get(const char* type_name) const {
    const auto found = m_entries.find(std::string_view(type_name));
    return found == m_entries.end() ? nullptr : found->second;
}

} // namespace vyre
