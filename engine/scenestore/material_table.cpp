/*
 * Maps materials to one-based indices and back: the vector answers at, the map answers index_of,
 * and add keeps the two in step. Entries are never removed singly or reordered, so an index stays
 * valid as the table grows. Identity is the pointer, so two materials of the same name get two
 * indices.
 */
#include "engine/scenestore/material_table.h"

#include <limits>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre::scenestore {

namespace {

std::string name_of(const material* m) { return m != nullptr ? m->name() : std::string(); }

} // namespace

std::uint32_t material_table::add(std::shared_ptr<material> m) {
    const auto found = m_index.find(m.get());
    if (found != m_index.end()) {
        throw exceptions::any_error("Material \"" + name_of(m.get()) + "\" already has index " +
                                    std::to_string(found->second));
    }
    // Keeps size + 1 within 32 bits; a wrapped index would be 0, which means no material.
    if (m_materials.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw exceptions::any_error("Too many materials!");
    }
    const auto index = static_cast<std::uint32_t>(m_materials.size() + 1);
    m_index.emplace(m.get(), index);
    m_materials.push_back(std::move(m));
    return index;
}

std::uint32_t material_table::index_of(const std::shared_ptr<material>& m) const {
    // The empty reference gives 0 even when the table holds it under an index of its own.
    if (!m) {
        return 0;
    }
    const auto found = m_index.find(m.get());
    if (found == m_index.end()) {
        throw exceptions::any_error("Index not found for material \"" + m->name() + "\"");
    }
    return found->second;
}

std::shared_ptr<material> material_table::at(std::uint32_t index) const {
    if (index == 0) {
        return nullptr;
    }
    if (index > m_materials.size()) {
        throw exceptions::any_error(
            format_message("Invalid material index %1% (max %2%)", index, m_materials.size()));
    }
    return m_materials[index - 1];
}

} // namespace vyre::scenestore
