#pragma once
// A parameter whose value is a set of items of the scene, the same collection at every
// time. Body: u32 count, then count u32 item indices (0 = no item). The indices are
// resolved by the scene reader once every item exists.
#include <memory>

#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/item_collection.h"

namespace vyre::scenestore {

class item_collection_value_source
    : public animatable_value_source<std::shared_ptr<weak_item_collection>> {
public:
    const std::shared_ptr<weak_item_collection>& collection() const { return m_collection; }

    // The entries whose items still exist, in a new collection.
    std::unique_ptr<animatable_value_source_base> clone() const override;
    // Records the indices as the collection's pending list in the context.
    void read(iff_chunk_reader& chunk, read_context& context) override;
    // Each entry's index from the context, 0 for an empty or expired entry; an item without
    // one raises any_error "Item \"<name>\" has no index!".
    void write(iff_chunk_writer& chunk, write_context& context) const override;
    bool is_constant() const override { return true; }
    // The collection itself, not a copy.
    std::shared_ptr<weak_item_collection> value_at(float) const override { return m_collection; }

private:
    std::shared_ptr<weak_item_collection> m_collection = std::make_shared<weak_item_collection>();
};

} // namespace vyre::scenestore
