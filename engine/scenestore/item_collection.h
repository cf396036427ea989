#pragma once
// A list of weak item references in file order. Entries may be empty (index 0 in the file)
// or expire when their item goes.
#include <memory>
#include <vector>

namespace vyre::scenestore {

class item;

class weak_item_collection {
public:
    std::vector<std::weak_ptr<item>>& entries() { return m_entries; }
    const std::vector<std::weak_ptr<item>>& entries() const { return m_entries; }

private:
    std::vector<std::weak_ptr<item>> m_entries;
};

} // namespace vyre::scenestore
