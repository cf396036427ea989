/*
 * Turns a shader program's inputs into Vulkan descriptor sets, entry by entry, and records their
 * binding. A bind reads the inputs, compares what sets 0 and 2 would hold with what the entry last
 * wrote, and allocates a new set only on a difference; record later binds the stored handles with
 * the entry's dynamic offsets. Set 0 may be shared with the entry before, set 1 is written once
 * for the whole table, and set 2 belongs to its entry. Different entries may be bound on several
 * threads, with a lock around what they share, but an entry must be bound before it is recorded.
 */
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

namespace {

// Past this many pools a table's sets are being replaced every frame, which only grows.
constexpr std::size_t pool_warning_count = 4;

// All entries share the one dynamic set and differ only in the offsets given at record time, so
// one set is enough for it. A table of 64 entries makes its other pools 64 sets large.
std::uint32_t sets_per_pool(std::uint32_t set, std::uint32_t entries) {
    return set == dynamic_set ? 1 : entries;
}

[[noreturn]] void fail_out_of_range(int entry) {
    VYRE_VK_FAIL(format_message("Binding table entry %1% out of range", entry));
}

[[noreturn]] void fail_never_bound(int entry) {
    VYRE_VK_FAIL(format_message("Binding table entry %1% was never bound", entry));
}

[[noreturn]] void fail_no_buffer(std::int32_t slot) {
    VYRE_VK_FAIL(format_message("No constant buffer for shader input slot %1%", slot));
}

// Throws instead of returning null, so the cells can keep the address of the result without a
// check.
const graphics::constant_buffer& find_buffer(shader_input_source_list inputs, std::int32_t slot) {
    const auto hit = find_constant_buffer(inputs, slot);
    if (hit.value == nullptr) fail_no_buffer(slot);
    return *hit.value;
}

texture_and_sampler find_texture(shader_input_source_list inputs, std::int32_t slot) {
    const auto hit = find_texture_and_sampler(inputs, slot);
    if (!hit.value || !hit.value.view) {
        VYRE_VK_FAIL(format_message("No texture and sampler for shader input slot %1%", slot));
    }
    return hit.value;
}

// Read at every bind: a constant section's buffer changes with the ring slot it was last
// mapped in.
inline resolved_buffer read_buffer(const graphics::constant_buffer& source, std::int32_t slot) {
    // A source can be found and still have no native buffer; that is refused with the same message
    // as a missing source.
    const native_buffer buffer = source.native();
    if (!buffer) fail_no_buffer(slot);
    return {static_cast<const vulkan_buffer*>(buffer.pointer), source.offset(), source.size()};
}

// The sampler's native handle is fetched anew at each call, so a rebind notices if the same
// sampler object now holds another one.
inline resolved_texture read_texture(const texture_and_sampler& source) {
    return {static_cast<const vulkan_view*>(source.view.pointer),
            static_cast<VkSampler>(source.paired_sampler->native().pointer)};
}

// Cell indices count up from 0, so a negative value cannot be mistaken for one.
constexpr std::int8_t no_cell = -1;

// The slot's cell among its kind's, or no_cell.
std::int8_t cell_of(const std::array<std::int8_t, program_slot_count>& cells, std::int32_t slot) {
    // A slot outside the table is not an error: it has no cell, and its input is searched for at
    // each bind.
    return slot >= 0 && slot < program_slot_count ? cells[slot] : no_cell;
}

} // namespace

// Searches the collections and keeps what it finds and reads in the entry's cells, or, when
// the entry recognised its collections, takes the sources from the cells.
class vulkan_binding_table::cell_resolver final : public binding_resolver {
public:
    // Without search, the cells' sources must come from an earlier complete search of the same
    // list, which is what the entry's stamp vouches for.
    cell_resolver(const vulkan_binding_table& table, shader_input_source_list inputs,
                  entry_cells cells, bool search)
        : m_table(table), m_inputs(inputs), m_cells(cells), m_search(search) {}

    resolved_buffer constant_buffer(std::int32_t slot) const override {
        const std::int8_t index = cell_of(m_table.m_buffer_cell, slot);
        if (index == no_cell) return read_buffer(find_buffer(m_inputs, slot), slot);
        buffer_cell& cell = m_cells.buffers[index];
        // The cell keeps this pointer after the bind ends. It is followed again only when the
        // stamp recognises the list it was found in.
        if (m_search) cell.source = &find_buffer(m_inputs, slot);
        const resolved_buffer read = read_buffer(*cell.source, slot);
        // What was read is kept beside the source, because reads_as_before compares a later read
        // with it to decide whether the sets still fit.
        cell.buffer = read.buffer->buffer;
        cell.offset = read.offset;
        cell.size = read.size;
        return read;
    }

    resolved_texture texture(std::int32_t slot) const override {
        const std::int8_t index = cell_of(m_table.m_texture_cell, slot);
        if (index == no_cell) return read_texture(find_texture(m_inputs, slot));
        texture_cell& cell = m_cells.textures[index];
        // The source is held by value here, view and sampler together, unlike the buffer cell's
        // pointer.
        if (m_search) cell.source = find_texture(m_inputs, slot);
        const resolved_texture read = read_texture(cell.source);
        cell.view = read.view->view;
        cell.sampler = read.sampler;
        return read;
    }

private:
    const vulkan_binding_table& m_table;
    shader_input_source_list m_inputs;
    entry_cells m_cells;
    bool m_search;
};

// Sizes each pool for max_sets copies of its set. With 64 entries, a set with two bindings of one
// type and one of another gets a pool of 64 sets, with 128 descriptors of the first type and 64 of
// the second.
std::array<set_pool_plan, program_set_count> plan_descriptor_pools(const program_layout_plan& plan,
                                                                  std::uint32_t entries) {
    std::array<set_pool_plan, program_set_count> pools;
    for (std::uint32_t set = 0; set < program_set_count; ++set) {
        if (!plan.has_bindings(set)) continue;
        const std::uint32_t set_count = sets_per_pool(set, entries);
        pools[set].max_sets = set_count;
        // Input attachment (10) is the last type a program could use.
        for (std::uint32_t type = 0; type <= VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT; ++type) {
            const auto bound = std::count_if(
                plan.sets[set].begin(), plan.sets[set].end(),
                [type](const planned_binding& b) { return b.type == static_cast<VkDescriptorType>(type); });
            // Vulkan does not allow a pool size with a descriptor count of zero, so types the set
            // does not use are left out.
            if (bound == 0) continue;
            pools[set].sizes.push_back(
                {static_cast<VkDescriptorType>(type), static_cast<std::uint32_t>(bound) * set_count});
        }
    }
    return pools;
}

// Compares just the filled part of each array. The order counts too, which works because collect
// walks the plan in the same order each time.
bool operator==(const descriptor_writes& a, const descriptor_writes& b) {
    if (a.buffer_count != b.buffer_count || a.image_count != b.image_count) return false;
    for (std::uint32_t i = 0; i < a.buffer_count; ++i) {
        const VkDescriptorBufferInfo& x = a.buffers[i];
        const VkDescriptorBufferInfo& y = b.buffers[i];
        if (a.buffer_bindings[i] != b.buffer_bindings[i] || x.buffer != y.buffer ||
            x.offset != y.offset || x.range != y.range) {
            return false;
        }
    }
    for (std::uint32_t i = 0; i < a.image_count; ++i) {
        const VkDescriptorImageInfo& x = a.images[i];
        const VkDescriptorImageInfo& y = b.images[i];
        if (a.image_bindings[i] != b.image_bindings[i] || x.sampler != y.sampler ||
            x.imageView != y.imageView || x.imageLayout != y.imageLayout) {
            return false;
        }
    }
    return true;
}

// If entry 5 was the last one recorded and entry 6 shares its set 0, that set is still bound and
// entry 6 can skip it. Recording 4 and then 6 binds again, as shares_previous speaks only about
// entry 5. The memory does not know the command buffer, so it must be cleared when a new one
// begins: bindings do not carry over.
bool can_skip_set0_bind(const set0_binding_memory& memory, const void* table, int entry,
                        bool shares_previous) {
    return shares_previous && memory.table == table && memory.entry == entry - 1;
}

// The program is kept by pointer and must outlive the table. An alignment of 0 is raised to 1,
// which makes the mask in check_dynamic_buffer 0 and lets any offset pass. The dynamic offsets lie
// flat, entry after entry: with 3 per entry, those of entry 2 start at index 6.
vulkan_binding_table::vulkan_binding_table(VkDevice device, const vulkan_program& program,
                                           std::uint32_t entries, VkDeviceSize offset_alignment)
    : m_device(device),
      m_program(&program),
      m_offset_alignment(std::max<VkDeviceSize>(offset_alignment, 1)),
      m_entries(entries),
      m_writes(entries),
      m_dynamic_count(program.plan.dynamic_count()),
      m_dynamic_offsets(std::size_t{entries} * program.plan.dynamic_count()) {
    const auto plans = plan_descriptor_pools(program.plan, entries);
    for (std::uint32_t set = 0; set < program_set_count; ++set) m_pools[set].plan = plans[set];
    // The first list covers every set in use, the second leaves out set 0; record picks the second
    // when set 0 is still bound.
    m_runs = {runs_from(program.plan, 0), runs_from(program.plan, 1)};
    place_cells();
}

// Consecutive sets go in one call; an empty set between two splits it.
std::vector<vulkan_binding_table::set_run> vulkan_binding_table::runs_from(
    const program_layout_plan& plan, std::uint32_t first) {
    std::vector<set_run> runs;
    for (std::uint32_t set = first; set < plan.set_count; ++set) {
        if (!plan.has_bindings(set)) continue;
        // Sets 0, 1 and 2 in use give the single run {0, 3}; with set 1 empty they give {0, 1} and
        // {2, 1}.
        if (runs.empty() || runs.back().first + runs.back().count != set) runs.push_back({set, 0});
        ++runs.back().count;
        // Vulkan wants exactly as many offsets as the sets in the call have dynamic descriptors,
        // so only the run with the dynamic set may pass them.
        runs.back().dynamic = runs.back().dynamic || set == dynamic_set;
    }
    return runs;
}

// Cells are kept per kind in entry order, so a frame that binds its entries in order reads
// them front to back.
void vulkan_binding_table::place_cells() {
    m_buffer_cell.fill(no_cell);
    m_texture_cell.fill(no_cell);
    for (const std::vector<planned_binding>& set : m_program->plan.sets) {
        for (const planned_binding& planned : set) {
            if (planned.slot < 0 || planned.slot >= program_slot_count) continue;
            const bool texture = planned.kind == program_input_kind::texture;
            std::int8_t& cell = (texture ? m_texture_cell : m_buffer_cell)[planned.slot];
            std::uint32_t& count = texture ? m_texture_cells : m_buffer_cells;
            // A slot planned more than once keeps its first cell. Buffers and textures are counted
            // apart, so slot 3 can have a cell of each kind.
            if (cell == no_cell) cell = static_cast<std::int8_t>(count++);
        }
    }
    // The stores can be sized only once the cells are counted. They are not resized again, so the
    // pointers from cells_of stay valid for the table's lifetime.
    m_buffer_cell_store.resize(std::size_t{m_buffer_cells} * m_entries.size());
    m_texture_cell_store.resize(std::size_t{m_texture_cells} * m_entries.size());
    plan_rebinds();
}

// A rebind reads the inputs in the order a full bind does: set 1, set 2, set 0.
void vulkan_binding_table::plan_rebinds() {
    for (const std::uint32_t set : {dynamic_set, 2u, 0u}) {
        for (const planned_binding& planned : m_program->plan.sets[set]) {
            const bool texture = planned.kind == program_input_kind::texture;
            const std::int8_t cell = cell_of(texture ? m_texture_cell : m_buffer_cell, planned.slot);
            // One input without a cell rules out the short rebind for the whole table, since there
            // would be nothing to compare its new value with. The lists stay half filled, but bind
            // does not use them then.
            if (cell == no_cell) {
                m_rebinds = false;
                return;
            }
            // Dynamic inputs get a list of their own in plan order, so position k in it is also
            // the position of the dynamic offset.
            const rebind_input input{planned.slot, static_cast<std::uint8_t>(cell), texture};
            (set == dynamic_set ? m_dynamic_inputs : m_rebind_inputs).push_back(input);
        }
    }
}

inline vulkan_binding_table::entry_cells vulkan_binding_table::cells_of(int entry) {
    // With 3 buffer cells per entry, the buffer cells of entry 2 start at index 6. Entries do not
    // overlap, so threads binding different ones need no lock for their cells.
    return {m_buffer_cell_store.data() + std::size_t(entry) * m_buffer_cells,
            m_texture_cell_store.data() + std::size_t(entry) * m_texture_cells};
}

// Says which check check_dynamic_buffer failed.
void vulkan_binding_table::refuse_dynamic_buffer(const resolved_buffer& buffer) const {
    if ((buffer.offset & (m_offset_alignment - 1)) != 0) {
        VYRE_VK_FAIL(format_message("Dynamic constant offset %1% is not a multiple of %2%",
                                    buffer.offset, m_offset_alignment));
    }
    if (VkDeviceSize{buffer.offset} + buffer.size > buffer.buffer->size) {
        VYRE_VK_FAIL("Dynamic constant section ends past its buffer");
    }
    // Alignment and size have passed by now, so the buffer is another one than set 1 was written
    // with.
    VYRE_VK_FAIL("Per-draw constants of one binding table must share one buffer");
}

// Alignments are powers of two.
inline void vulkan_binding_table::check_dynamic_buffer(const resolved_buffer& buffer, std::uint32_t k,
                                                bool written) const {
    // The mask works only for powers of two. With an alignment of 256, offset 768 leaves 0 and
    // passes, while 800 leaves 32 and is refused.
    const bool aligned = (buffer.offset & (m_offset_alignment - 1)) == 0;
    // The sum is made in 64 bits, so an offset near the 32-bit limit does not wrap round and pass.
    const bool inside = VkDeviceSize{buffer.offset} + buffer.size <= buffer.buffer->size;
    // An offset moves only within the buffer the descriptor names, and set 1 serves all entries,
    // so they must all use that buffer. Before set 1 is written there is nothing to compare with.
    const bool shared = !written || buffer.buffer->buffer == m_set1_buffers[k];
    if (!aligned || !inside || !shared) refuse_dynamic_buffer(buffer);
}

vulkan_binding_table::~vulkan_binding_table() {
    // Destroying a pool frees its sets with it. Vulkan requires that no pending command buffer
    // still uses them.
    for (const pool_chain& chain : m_pools) {
        for (const VkDescriptorPool pool : chain.pools) {
            vkDestroyDescriptorPool(m_device, pool, nullptr);
        }
    }
}

// The caller holds m_lock, as the chain is shared by all entries. Sets are not given back one by
// one: a replaced set lives on in its pool until the table goes, so command buffers that recorded
// it stay valid.
VkDescriptorSet vulkan_binding_table::allocate(std::uint32_t set) {
    pool_chain& chain = m_pools[set];
    // Counted rather than waiting for the pool to run dry: a 1.0 device need not report it.
    if (chain.pools.empty() || chain.used_in_last == chain.plan.max_sets) {
        chain.pools.push_back(create_descriptor_pool(m_device, chain.plan.max_sets, chain.plan.sizes));
        chain.used_in_last = 0;
        // Tested for equality, so the warning comes once per set, when the fifth pool is added,
        // and not again for the sixth.
        if (chain.pools.size() == pool_warning_count + 1) {
            logging::log(&logging::warning,
                         format_message("Descriptor set %1% of a binding table needs more than "
                                        "%2% pools; its sets are replaced every frame",
                                        set, pool_warning_count));
        }
    }
    ++chain.used_in_last;
    return allocate_descriptor_set(m_device, chain.pools.back(), m_program->set_layouts[set]);
}

// Packs the set's buffers and textures from the front of their arrays, in plan order. It runs
// outside the lock, so it must not touch anything entries share.
descriptor_writes vulkan_binding_table::collect(std::uint32_t set,
                                                const binding_resolver& inputs) const {
    descriptor_writes writes;
    for (const planned_binding& planned : m_program->plan.sets[set]) {
        if (planned.kind == program_input_kind::texture) {
            const resolved_texture texture = inputs.texture(planned.slot);
            writes.image_bindings[writes.image_count] = planned.binding;
            // Vulkan expects the image to be in this layout when a draw samples it; nothing in the
            // table moves it there.
            writes.images[writes.image_count++] = {texture.sampler, texture.view->view,
                                                   VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
            continue;
        }
        const resolved_buffer buffer = inputs.constant_buffer(planned.slot);
        writes.buffer_bindings[writes.buffer_count] = planned.binding;
        writes.buffers[writes.buffer_count++] = {buffer.buffer->buffer, buffer.offset, buffer.size};
    }
    return writes;
}

// Takes a fresh set each time instead of updating the old one, which recorded command buffers may
// still refer to. The caller holds m_lock for the allocation, and writes must stay in place until
// the update call, because the updates point into it.
VkDescriptorSet vulkan_binding_table::write_new_set(std::uint32_t set,
                                                    const descriptor_writes& writes) {
    const VkDescriptorSet native = allocate(set);
    std::array<VkWriteDescriptorSet, 2 * max_writes_per_set> updates{};
    std::uint32_t count = 0;
    const auto add = [&](std::uint32_t binding, VkDescriptorType type) -> VkWriteDescriptorSet& {
        VkWriteDescriptorSet& update = updates[count++];
        update.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        update.dstSet = native;
        update.dstBinding = binding;
        update.descriptorCount = 1;
        update.descriptorType = type;
        return update;
    };
    for (std::uint32_t i = 0; i < writes.buffer_count; ++i) {
        // The type must match the set layout: buffers in set 1 are dynamic and take their offset
        // at record time, those elsewhere have it fixed in the descriptor.
        const VkDescriptorType type = set == dynamic_set ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC
                                                         : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        add(writes.buffer_bindings[i], type).pBufferInfo = &writes.buffers[i];
    }
    for (std::uint32_t i = 0; i < writes.image_count; ++i) {
        add(writes.image_bindings[i], VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER).pImageInfo =
            &writes.images[i];
    }
    vkUpdateDescriptorSets(m_device, count, updates.data(), 0, nullptr);
    return native;
}

inline vulkan_binding_table::entry_sets& vulkan_binding_table::checked_entry(int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= m_entries.size()) {
        fail_out_of_range(entry);
    }
    return m_entries[entry];
}

void vulkan_binding_table::bind(const binding_resolver& inputs, int entry) {
    entry_sets& sets = checked_entry(entry);
    // This resolver does not go through the entry's cells, so they no longer describe its sets.
    // The next bind from a list has to take the full path.
    sets.cells_current = false;
    bind_resolved(sets, inputs, entry);
}

// Takes one of three paths. A recognised list with current cells is only compared with the last
// reads; if something differs, a full bind reads through the known sources; an unknown list is
// searched first.
void vulkan_binding_table::bind(shader_input_source_list inputs, int entry) {
    entry_sets& sets = checked_entry(entry);
    const bool recognised = sets.stamp.recognises(inputs);
    if (recognised && sets.cells_current && m_rebinds && rebind_from_cells(sets, entry)) return;
    // Cleared before the full bind and set again only after it, so an exception on the way makes
    // the next bind a full one as well.
    sets.cells_current = false;
    if (!recognised) {
        // Until the search has found everything, the cells belong to no list.
        sets.stamp.forget();
        m_searches.fetch_add(1, std::memory_order_relaxed);
    }
    bind_resolved(sets, cell_resolver(*this, inputs, cells_of(entry), !recognised), entry);
    // Reached only when the search found everything. After a failure the stamp stays empty and the
    // next bind searches again.
    if (!recognised) sets.stamp.remember(inputs);
    sets.cells_current = true;
}

// Set 0 comes last because that step marks the entry as bound: if an input of set 1 or 2 is
// missing the first time, record still refuses the entry.
void vulkan_binding_table::bind_resolved(entry_sets& sets, const binding_resolver& inputs,
                                         int entry) {
    // Render threads bind their own entries at once: only what entries share (the pools,
    // set 1, the entry before for set 0) is touched under the lock.
    if (m_dynamic_count > 0) bind_set1(inputs, entry);
    if (m_program->plan.has_bindings(2)) bind_set2(sets, inputs, entry);
    if (m_program->plan.has_bindings(0)) {
        // The inputs are read before the lock is taken, so threads hold each other up only for the
        // comparison and the writing of a set.
        const descriptor_writes writes = collect(0, inputs);
        concurrent::light_lock lock(m_lock);
        bind_set0(sets, writes, entry);
    } else {
        // Without a set 0 the next entry does not look at this one, so the flag needs no lock.
        sets.bound = true;
    }
}

// The entry's writes are made of what its cells read, so equal reads leave sets 0 and 2 as
// they are; only the dynamic offsets and the sharing of set 0 with the entry before, which
// may have been bound anew, are redone.
bool vulkan_binding_table::rebind_from_cells(entry_sets& sets, int entry) {
    const entry_cells cells = cells_of(entry);
    std::uint32_t* offsets = m_dynamic_offsets.data() + std::size_t(entry) * m_dynamic_count;
    for (std::uint32_t k = 0; k < m_dynamic_count; ++k) {
        const rebind_input& input = m_dynamic_inputs[k];
        const resolved_buffer buffer = read_buffer(*cells.buffers[input.cell].source, input.slot);
        // Current cells mean that a full bind has completed, so set 1 exists and its buffers can
        // be compared.
        check_dynamic_buffer(buffer, k, true);
        offsets[k] = buffer.offset;
    }
    for (const rebind_input& input : m_rebind_inputs) {
        const bool same = input.texture ? reads_as_before(cells.textures[input.cell])
                                        : reads_as_before(cells.buffers[input.cell], input.slot);
        // Only this entry's dynamic offsets have changed so far, and the full bind that follows
        // writes them again.
        if (!same) return false;
    }
    if (m_program->plan.has_bindings(0)) {
        // These are the writes already stored for the entry, so bind_set0 creates no new set; it
        // keeps the present one or takes over that of the entry before.
        const descriptor_writes writes = m_writes[entry].set0;
        concurrent::light_lock lock(m_lock);
        bind_set0(sets, writes, entry);
    } else {
        sets.bound = true;
    }
    return true;
}

inline bool vulkan_binding_table::reads_as_before(const buffer_cell& cell, std::int32_t slot) {
    // A difference leaves the cell as it is; the full bind that follows brings it up to date.
    const resolved_buffer read = read_buffer(*cell.source, slot);
    return read.buffer->buffer == cell.buffer && read.offset == cell.offset &&
           read.size == cell.size;
}

inline bool vulkan_binding_table::reads_as_before(const texture_cell& cell) {
    const resolved_texture read = read_texture(cell.source);
    return read.view->view == cell.view && read.sampler == cell.sampler;
}

// The caller holds m_lock. The first choice is the set of the entry before, then the entry's own,
// and only then a new one.
void vulkan_binding_table::bind_set0(entry_sets& sets, const descriptor_writes& writes, int entry) {
    // Entry 0 has no predecessor, and an entry that was never bound has no set to share.
    const entry_sets* previous = entry > 0 && m_entries[entry - 1].bound ? &m_entries[entry - 1]
                                                                          : nullptr;
    descriptor_writes& own = m_writes[entry].set0;
    if (previous != nullptr && m_writes[entry - 1].set0 == writes) {
        // Say entries 4 and 5 share a set and 4 then moves to a new one. When 5 is bound again
        // with unchanged inputs it keeps the old set, which still exists with the same contents,
        // and shares_previous becomes false.
        sets.set0 = previous->set0;
    } else if (sets.set0 == VK_NULL_HANDLE || !(own == writes)) {
        sets.set0 = write_new_set(0, writes);
    }
    own = writes;
    sets.shares_previous = previous != nullptr && previous->set0 == sets.set0;
    // Under the lock: the next entry's bind reads it.
    sets.bound = true;
}

void vulkan_binding_table::bind_set1(const binding_resolver& inputs, int entry) {
    const std::vector<planned_binding>& planned = m_program->plan.sets[dynamic_set];
    std::array<resolved_buffer, max_writes_per_set> buffers{};
    // Pairs with the release store at the end: a thread that sees the handle also sees the
    // contents of m_set1_buffers.
    bool written = m_set1.load(std::memory_order_acquire) != VK_NULL_HANDLE;
    for (std::uint32_t k = 0; k < m_dynamic_count; ++k) {
        const resolved_buffer& buffer = buffers[k] = inputs.constant_buffer(planned[k].slot);
        check_dynamic_buffer(buffer, k, written);
        // Each entry has its own stretch of the array, so this needs no lock.
        m_dynamic_offsets[std::size_t(entry) * m_dynamic_count + k] = buffer.offset;
    }
    if (written) return;
    concurrent::light_lock lock(m_lock);
    // Asked again because another thread may have come first between the load above and the lock.
    // The lock already orders the two threads, so a relaxed load will do.
    if (m_set1.load(std::memory_order_relaxed) != VK_NULL_HANDLE) {
        // Another render thread wrote it meanwhile.
        for (std::uint32_t k = 0; k < m_dynamic_count; ++k) {
            // The check above ran with written false and skipped this comparison, so it is made up
            // for here.
            if (buffers[k].buffer->buffer != m_set1_buffers[k]) {
                VYRE_VK_FAIL("Per-draw constants of one binding table must share one buffer");
            }
        }
        return;
    }
    descriptor_writes writes;
    for (std::uint32_t k = 0; k < m_dynamic_count; ++k) {
        m_set1_buffers[k] = buffers[k].buffer->buffer;
        writes.buffer_bindings[k] = planned[k].binding;
        // The descriptor starts at 0 and record adds the offset: with a range of 256, an offset of
        // 512 reads bytes 512 to 767. The range comes from the first bind and holds for later
        // entries too.
        writes.buffers[k] = {buffers[k].buffer->buffer, 0, buffers[k].size};
    }
    writes.buffer_count = m_dynamic_count;
    // Stored last, since other threads read m_set1_buffers without the lock as soon as the handle
    // is there.
    m_set1.store(write_new_set(dynamic_set, writes), std::memory_order_release);
}

void vulkan_binding_table::bind_set2(entry_sets& sets, const binding_resolver& inputs,
                                     int entry) {
    const descriptor_writes writes = collect(2, inputs);
    descriptor_writes& own = m_writes[entry].set2;
    // Set 2 is not shared between entries, so the comparison needs no lock; only the pools behind
    // write_new_set do.
    if (sets.set2 != VK_NULL_HANDLE && own == writes) return;
    concurrent::light_lock lock(m_lock);
    sets.set2 = write_new_set(2, writes);
    own = writes;
}

// Reads the entry without the lock, so it must not run while the same entry is being bound.
void vulkan_binding_table::record(VkCommandBuffer commands, int entry,
                                  set0_binding_memory& memory) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= m_entries.size() ||
        !m_entries[entry].bound) {
        fail_never_bound(entry);
    }
    const entry_sets& sets = m_entries[entry];
    const bool has0 = m_program->plan.has_bindings(0);
    const bool skip0 = !has0 || can_skip_set0_bind(memory, this, entry, sets.shares_previous);
    // Updated even when the bind is skipped, so entries 5, 6 and 7 sharing one set need it bound
    // only once.
    if (has0) memory = {this, entry};
    // Indexed by set number, so a run can point straight at its first set. A set without bindings
    // stays null here, and no run includes it.
    const std::array<VkDescriptorSet, program_set_count> natives{
        sets.set0, m_set1.load(std::memory_order_relaxed), sets.set2};
    const std::uint32_t* offsets = m_dynamic_offsets.data() + std::size_t(entry) * m_dynamic_count;
    for (const set_run& run : m_runs[skip0 ? 1 : 0]) {
        vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS,
                                m_program->pipeline_layout, run.first, run.count,
                                natives.data() + run.first, run.dynamic ? m_dynamic_count : 0,
                                run.dynamic ? offsets : nullptr);
    }
}

} // namespace vyre::graphics::vulkan
