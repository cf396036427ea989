/*
 * Converts between weak item references and the u32 indices that stand for them in a chunk. read
 * only leaves the indices in the context, keyed by the collection, to be turned into items later.
 * write goes the other way through context.item_indices, which must already cover every living
 * item in the collection.
 */
#include "engine/scenestore/item_collection_value_source.h"

#include <cstdint>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/read_context.h"

namespace vyre::scenestore {

std::unique_ptr<animatable_value_source_base> item_collection_value_source::clone() const {
    auto copy = std::make_unique<item_collection_value_source>();
    for (const std::weak_ptr<item>& entry : m_collection->entries()) {
        // Dropping dead entries shifts the later ones: a, expired, b becomes a, b here, while
        // write keeps the slot.
        if (!entry.expired()) {
            copy->m_collection->entries().push_back(entry);
        }
    }
    return copy;
}

void item_collection_value_source::read(iff_chunk_reader& chunk, read_context& context) {
    const std::uint32_t count = chunk.read_u32();
    // One index at a time: each read stops at the chunk end, so a false count allocates
    // nothing beyond what the file holds.
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < count; ++i) {
        indices.push_back(chunk.read_u32());
    }
    // Without a pending map the indices are still consumed from the chunk, then dropped, and the
    // collection stays as it was.
    if (context.pending_collections != nullptr) {
        (*context.pending_collections)[m_collection] = std::move(indices);
    }
}

void item_collection_value_source::write(iff_chunk_writer& chunk, write_context& context) const {
    const std::vector<std::weak_ptr<item>>& entries = m_collection->entries();
    // All indices are gathered before the first write, so an item without one raises before the
    // chunk gets any bytes.
    std::vector<std::uint32_t> indices;
    indices.reserve(entries.size());
    for (const std::weak_ptr<item>& entry : entries) {
        const std::shared_ptr<item> target = entry.lock();
        if (!target) {
            // Keeps count and order: items 5 and 7 around an expired entry are written as 3, 5, 0,
            // 7.
            indices.push_back(0);
            continue;
        }
        const auto found = context.item_indices.find(target.get());
        if (found == context.item_indices.end()) {
            throw exceptions::any_error("Item \"" + target->name() + "\" has no index!");
        }
        indices.push_back(found->second);
    }
    chunk.write_u32(static_cast<std::uint32_t>(indices.size()));
    for (std::uint32_t index : indices) {
        chunk.write_u32(index);
    }
}

} // namespace vyre::scenestore
