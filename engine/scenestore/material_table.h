#pragma once
// Materials by index: index 0 is no material, the material at position p has index p + 1.
// The empty material may be held too (mesh tables collect it); its name reads as "".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/scenestore/material.h"

namespace vyre::scenestore {

class material_table {
public:
    // The new index; a material already held raises any_error
    // "Material \"<name>\" already has index <n>".
    std::uint32_t add(std::shared_ptr<material> m);
    // 0 for the empty reference unless the table holds it; any_error
    // "Index not found for material \"<name>\"" for one not held.
    std::uint32_t index_of(const std::shared_ptr<material>& m) const;
    // Empty for 0; any_error "Invalid material index <i> (max <count>)" above the count.
    std::shared_ptr<material> at(std::uint32_t index) const;
    // True when the material (by identity, the empty one included) is held.
    bool contains(const material* m) const { return m_index.count(m) != 0; }

    std::size_t size() const { return m_materials.size(); }
    const std::vector<std::shared_ptr<material>>& materials() const { return m_materials; }

private:
    std::vector<std::shared_ptr<material>> m_materials;
    std::map<const material*, std::uint32_t, std::less<const material*>> m_index;
};

} // namespace vyre::scenestore
