/*
 * A builder gathers entries in call order, and the collection it builds sorts them by slot so that
 * lookups can use binary search. The free find functions ask each collection of a list in turn,
 * and merging runs them over a fixed range of slots to make a single collection. Each construction
 * or assignment takes a new number from one process-wide counter; the stamp compares these numbers
 * to tell whether a remembered list still gives the same answers.
 */
#include "engine/graphics/shader_input_source_collection.h"

#include <algorithm>

namespace vyre::graphics {

namespace {

template <typename V>
bool slot_less(const shader_input_entry<V>& a, const shader_input_entry<V>& b) {
    return a.slot < b.slot;
}

// The sort has to be stable, because lookup returns the first of several equal slots. Slots added
// as 2, 0, 2 become 0, 2, 2 with the earlier 2 still in front.
template <typename V>
void sort_by_slot(shader_input_list<V>& list) {
    std::stable_sort(list.begin(), list.end(), slot_less<V>);
}

// The first entry of the slot, or null.
template <typename V>
const shader_input_entry<V>* lookup(const shader_input_list<V>& list, std::int32_t slot) {
    // The search stops at the first slot not below the key, which may be a higher one or the end,
    // so both are checked. With slots 0 and 2, a search for 1 stops at 2 and gives null.
    const auto found = std::lower_bound(
        list.begin(), list.end(), slot,
        [](const shader_input_entry<V>& entry, std::int32_t key) { return entry.slot < key; });
    return found != list.end() && found->slot == slot ? found : nullptr;
}

// A stored null or 0 looks the same to the caller as an absent slot.
template <typename V>
V value_or_none(const shader_input_list<V>& list, std::int32_t slot) {
    const auto* entry = lookup(list, slot);
    return entry == nullptr ? V{} : entry->value;
}

// Null collections are skipped. So is a value that tests false, which lets a later collection
// supply the slot; a texture whose paired sampler is null therefore does not count as a hit.
template <typename V, typename Find>
shader_input_hit<V> first_hit(shader_input_source_list inputs, Find find) {
    for (const shader_input_source_collection* collection : inputs) {
        if (collection == nullptr) {
            continue;
        }
        if (V value = find(*collection)) {
            return {value, collection};
        }
    }
    return {};
}

} // namespace

shader_input_source_collection::shader_input_source_collection(const shader_input_lists& lists)
    : m_generation(next_generation()), m_lists(lists) {
    sort_by_slot(m_lists.constant_buffers);
    sort_by_slot(m_lists.textures);
    sort_by_slot(m_lists.texture_samplers);
    sort_by_slot(m_lists.samplers);
    sort_by_slot(m_lists.constant_buffer_kinds);
    sort_by_slot(m_lists.texture_kinds);
}

// The source's lists were sorted when it was built, so they are copied without sorting again.
shader_input_source_collection::shader_input_source_collection(
    const shader_input_source_collection& other)
    : m_generation(next_generation()), m_lists(other.m_lists) {}

shader_input_source_collection& shader_input_source_collection::operator=(
    const shader_input_source_collection& other) {
    m_lists = other.m_lists;
    // Even assigning a collection to itself takes a new generation; a stamp then merely fails to
    // recognise it once.
    m_generation = next_generation();
    return *this;
}

// fetch_add returns the count before the increment, so adding 1 gives the number that
// latest_generation now reports. The first one is 1, which leaves 0 free for null collections in a
// stamp.
std::uint64_t shader_input_source_collection::next_generation() {
    return s_latest_generation.fetch_add(1, std::memory_order_relaxed) + 1;
}

const constant_buffer* shader_input_source_collection::find_constant_buffer(
    std::int32_t slot) const {
    return value_or_none(m_lists.constant_buffers, slot);
}

// The view and sampler are matched by slot alone. Since add_texture appends to both lists and both
// sorts are stable, the first entries of a slot come from the same call.
texture_and_sampler shader_input_source_collection::find_texture_and_sampler(
    std::int32_t slot) const {
    const auto* view = lookup(m_lists.textures, slot);
    const auto* paired = lookup(m_lists.texture_samplers, slot);
    if (view == nullptr || paired == nullptr) {
        return {};
    }
    return {view->value, paired->value};
}

const sampler* shader_input_source_collection::find_sampler(std::int32_t slot) const {
    return value_or_none(m_lists.samplers, slot);
}

std::uint64_t shader_input_source_collection::find_constant_buffer_kind(std::int32_t slot) const {
    return value_or_none(m_lists.constant_buffer_kinds, slot);
}

std::uint64_t shader_input_source_collection::find_texture_kind(std::int32_t slot) const {
    return value_or_none(m_lists.texture_kinds, slot);
}

shader_input_hit<const constant_buffer*> find_constant_buffer(shader_input_source_list inputs,
                                                              std::int32_t slot) {
    return first_hit<const constant_buffer*>(inputs, [slot](const auto& collection) {
        return collection.find_constant_buffer(slot);
    });
}

shader_input_hit<texture_and_sampler> find_texture_and_sampler(shader_input_source_list inputs,
                                                               std::int32_t slot) {
    return first_hit<texture_and_sampler>(inputs, [slot](const auto& collection) {
        return collection.find_texture_and_sampler(slot);
    });
}

shader_input_hit<const sampler*> find_sampler(shader_input_source_list inputs,
                                              std::int32_t slot) {
    return first_hit<const sampler*>(
        inputs, [slot](const auto& collection) { return collection.find_sampler(slot); });
}

// The latest generation is read before the collections': a collection built in between then
// shows a new generation, or moves the latest past the remembered one.
void shader_input_source_stamp::remember(shader_input_source_list inputs) {
    // The arrays have no room for a longer list. Forgetting also drops the previous list, so that
    // it cannot be recognised in place of this one.
    if (inputs.size() > max_collections) {
        forget();
        return;
    }
    m_latest = shader_input_source_collection::latest_generation();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        m_collections[i] = inputs[i];
        m_generations[i] = inputs[i] != nullptr ? inputs[i]->generation() : 0;
    }
    m_count = inputs.size();
}

// The latest generation was read before the collections' own, as in remember.
bool shader_input_source_stamp::recognise_generations(shader_input_source_list inputs,
                                                      std::uint64_t latest) {
    // recognises has already compared the count and addresses, so the indices fit the arrays and a
    // null here was null when remembered.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] != nullptr && inputs[i]->generation() != m_generations[i]) {
            return false;
        }
    }
    // Saves the next check from reading the collections. If the list was remembered at 7 and an
    // unrelated collection then took 8, this call compares generations once and stores 8; later
    // calls match on the number alone.
    m_latest = latest;
    return true;
}

void shader_input_source_collection_builder::add_vertex_buffer(std::int32_t slot,
                                                               const vertex_buffer* buffer) {
    m_lists.vertex_buffers.push_back({slot, buffer});
}

void shader_input_source_collection_builder::add_index_buffer(std::int32_t slot,
                                                              const vertex_buffer* buffer) {
    m_lists.index_buffers.push_back({slot, buffer});
}

void shader_input_source_collection_builder::add_constant_buffer(std::int32_t slot,
                                                                 const constant_buffer* buffer) {
    m_lists.constant_buffers.push_back({slot, buffer});
}

void shader_input_source_collection_builder::add_texture(std::int32_t slot,
                                                         native_shader_resource_view view,
                                                         const sampler* paired_sampler) {
    // Both lists are checked before either is written. Were the second append to fail after the
    // first, a view would be left without its sampler.
    if (m_lists.textures.size() == max_shader_inputs_per_list ||
        m_lists.texture_samplers.size() == max_shader_inputs_per_list) {
        throw VYRE_GRAPHICS_ERROR("textures.size() < capacity",
                                  "a shader input source collection holds at most 4 textures");
    }
    m_lists.textures.push_back({slot, view});
    m_lists.texture_samplers.push_back({slot, paired_sampler});
}

void shader_input_source_collection_builder::add_sampler(std::int32_t slot, const sampler* alone) {
    m_lists.samplers.push_back({slot, alone});
}

void shader_input_source_collection_builder::add_constant_buffer_kind(std::int32_t slot,
                                                                      std::uint64_t kind) {
    m_lists.constant_buffer_kinds.push_back({slot, kind});
}

void shader_input_source_collection_builder::add_texture_kind(std::int32_t slot,
                                                              std::uint64_t kind) {
    m_lists.texture_kinds.push_back({slot, kind});
}

// The lists are copied, so the builder keeps its entries and can build again; each result has a
// generation of its own.
std::unique_ptr<shader_input_source_collection> shader_input_source_collection_builder::build()
    const {
    return std::make_unique<shader_input_source_collection>(m_lists);
}

// The borrowed pointers and views are copied, not what they refer to, so those objects must
// outlive the merged collection too. With three slots visited and one entry per slot at most, no
// list reaches its capacity of four.
std::unique_ptr<shader_input_source_collection> merge_shader_inputs(
    shader_input_source_list inputs) {
    shader_input_source_collection_builder merged;
    for (std::int32_t slot = 0; slot < merged_input_slots; ++slot) {
        if (const auto hit = find_constant_buffer(inputs, slot); hit.value != nullptr) {
            merged.add_constant_buffer(slot, hit.value);
            // The kind comes from the collection that won the slot. If the first holds slot 1
            // without a kind and the second holds it with kind 1, the merged slot has the first
            // one's buffer and no kind. A kind of 0 is not stored, as a lookup returns 0 for an
            // absent one anyway.
            if (const std::uint64_t kind = hit.collection->find_constant_buffer_kind(slot)) {
                merged.add_constant_buffer_kind(slot, kind);
            }
        }
        if (const auto hit = find_texture_and_sampler(inputs, slot); hit.value) {
            merged.add_texture(slot, hit.value.view, hit.value.paired_sampler);
            if (const std::uint64_t kind = hit.collection->find_texture_kind(slot)) {
                merged.add_texture_kind(slot, kind);
            }
        }
        // Looked up separately from the textures, so a slot may carry both a paired sampler and a
        // lone one, each from a different collection.
        if (const auto hit = find_sampler(inputs, slot); hit.value != nullptr) {
            merged.add_sampler(slot, hit.value);
        }
    }
    return merged.build();
}

// Taking the pointer by value makes the caller give up ownership with a move.
void delete_shader_input_source_collection(
    std::unique_ptr<shader_input_source_collection> collection) {
    collection.reset();
}

} // namespace vyre::graphics
