#pragma once
// Parameter-binding tables on Vulkan: per draw entry, the descriptor sets of a program's
// inputs, and the recording of their binds.
//
// Set 1 is written once, for the table's buffer, and every draw supplies only its dynamic
// offsets. Sets 0 and 2 are written per entry; an entry whose writes equal the previous
// entry's shares its set 0, and binding it again with the writes it already holds changes
// nothing. A written set is never updated again (a command buffer in flight may use it):
// new writes take a fresh set from a chain of pools that grows when one is used up.
//
// Bound from collections, an entry keeps the buffers, views and samplers it found there;
// bound again to the same unchanged collections, it reads those objects again rather than
// searching the collections, which a frame of many draws would otherwise walk every time.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/core/light_mutex.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/vulkan_pipeline.h"

namespace vyre::graphics::vulkan {

struct set_pool_plan {
    std::uint32_t max_sets = 0;
    // Only the descriptor types the set uses.
    std::vector<VkDescriptorPoolSize> sizes;
};

// Sets 0 and 2 take one set per entry, set 1 one set; an empty set gets no pool.
std::array<set_pool_plan, program_set_count> plan_descriptor_pools(const program_layout_plan& plan,
                                                                  std::uint32_t entries);

// The resources a draw's inputs resolve to.
struct resolved_buffer {
    const vulkan_buffer* buffer = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};
struct resolved_texture {
    const vulkan_view* view = nullptr;
    VkSampler sampler = VK_NULL_HANDLE;
};

// Finds a draw's inputs by slot; throws vulkan_error for an input that is not there.
class binding_resolver {
public:
    virtual ~binding_resolver() = default;
    virtual resolved_buffer constant_buffer(std::int32_t slot) const = 0;
    virtual resolved_texture texture(std::int32_t slot) const = 0;
};

inline constexpr std::size_t max_writes_per_set = program_slot_count;

// Only the first `count` entries of each list mean anything; the rest stay uninitialised,
// since the lists are built for every draw.
struct descriptor_writes {
    std::uint32_t buffer_count = 0;
    std::uint32_t image_count = 0;
    std::array<std::uint32_t, max_writes_per_set> buffer_bindings;
    std::array<VkDescriptorBufferInfo, max_writes_per_set> buffers;
    std::array<std::uint32_t, max_writes_per_set> image_bindings;
    std::array<VkDescriptorImageInfo, max_writes_per_set> images;
};
bool operator==(const descriptor_writes& a, const descriptor_writes& b);

// What a context remembers of its last set-0 bind. Skipping that bind is sound only within
// one table and pipeline layout, so the memory is cleared wherever either may change.
struct set0_binding_memory {
    const void* table = nullptr;
    int entry = -99999;
};

// The set-0 bind of `entry` may be left out only right after the same table's previous
// entry, when the two share their set.
bool can_skip_set0_bind(const set0_binding_memory& memory, const void* table, int entry,
                        bool shares_previous);

class vulkan_binding_table {
public:
    // Dynamic offsets must be multiples of `offset_alignment`
    // (minUniformBufferOffsetAlignment).
    vulkan_binding_table(VkDevice device, const vulkan_program& program, std::uint32_t entries,
                         VkDeviceSize offset_alignment);
    ~vulkan_binding_table();
    vulkan_binding_table(const vulkan_binding_table&) = delete;
    vulkan_binding_table& operator=(const vulkan_binding_table&) = delete;

    // Render threads bind their own entries of one table at once.
    void bind(const binding_resolver& inputs, int entry);
    // The first collection that holds an input wins.
    void bind(shader_input_source_list inputs, int entry);
    void record(VkCommandBuffer commands, int entry, set0_binding_memory& memory) const;

    std::uint32_t entry_count() const { return static_cast<std::uint32_t>(m_entries.size()); }
    VkDescriptorSet set0(int entry) const { return m_entries.at(entry).set0; }
    VkDescriptorSet set2(int entry) const { return m_entries.at(entry).set2; }
    VkDescriptorSet set1() const { return m_set1.load(std::memory_order_acquire); }
    bool shares_previous_set0(int entry) const { return m_entries.at(entry).shares_previous; }
    std::size_t pool_count(std::uint32_t set) const { return m_pools[set].pools.size(); }
    // How often binds from collections had to search them; for tests.
    std::uint64_t searches() const { return m_searches.load(std::memory_order_relaxed); }

private:
    // An input as the entry last found it and read it: what its write is made of.
    struct buffer_cell {
        const graphics::constant_buffer* source = nullptr;
        VkBuffer buffer = VK_NULL_HANDLE;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct texture_cell {
        texture_and_sampler source;
        VkImageView view = VK_NULL_HANDLE;
        VkSampler sampler = VK_NULL_HANDLE;
    };
    // What a record and a rebind read, on one cache line for lists of up to three
    // collections: a frame walks every entry.
    struct alignas(64) entry_sets {
        VkDescriptorSet set0 = VK_NULL_HANDLE;
        VkDescriptorSet set2 = VK_NULL_HANDLE;
        bool shares_previous = false;
        bool bound = false;
        // The cells hold what the entry's writes were last made of, found in the
        // collections the stamp names.
        bool cells_current = false;
        shader_input_source_stamp stamp;
    };
    struct entry_writes {
        descriptor_writes set0;
        descriptor_writes set2;
    };
    // An entry's cells, one per constant-buffer and one per texture input of the program.
    struct entry_cells {
        buffer_cell* buffers;
        texture_cell* textures;
    };
    class cell_resolver;
    struct pool_chain {
        set_pool_plan plan;
        std::vector<VkDescriptorPool> pools;
        std::uint32_t used_in_last = 0;
    };

    // Sets bound by one vkCmdBindDescriptorSets.
    struct set_run {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool dynamic = false;
    };
    static std::vector<set_run> runs_from(const program_layout_plan& plan, std::uint32_t first);

    entry_sets& checked_entry(int entry);
    entry_cells cells_of(int entry);
    void place_cells();
    void plan_rebinds();
    descriptor_writes collect(std::uint32_t set, const binding_resolver& inputs) const;
    // These three with m_lock held.
    VkDescriptorSet allocate(std::uint32_t set);
    VkDescriptorSet write_new_set(std::uint32_t set, const descriptor_writes& writes);
    void bind_set0(entry_sets& sets, const descriptor_writes& writes, int entry);
    void bind_resolved(entry_sets& sets, const binding_resolver& inputs, int entry);
    void bind_set1(const binding_resolver& inputs, int entry);
    void bind_set2(entry_sets& sets, const binding_resolver& inputs, int entry);
    void check_dynamic_buffer(const resolved_buffer& buffer, std::uint32_t k, bool written) const;
    [[noreturn]] void refuse_dynamic_buffer(const resolved_buffer& buffer) const;
    // False when an input of set 0 or 2 reads differently, which needs new writes.
    bool rebind_from_cells(entry_sets& sets, int entry);
    static bool reads_as_before(const buffer_cell& cell, std::int32_t slot);
    static bool reads_as_before(const texture_cell& cell);

    VkDevice m_device;
    const vulkan_program* m_program;
    VkDeviceSize m_offset_alignment;
    std::array<pool_chain, program_set_count> m_pools;
    // From set 0, and from set 1 for a record that leaves the set-0 bind out.
    std::array<std::vector<set_run>, 2> m_runs;
    std::vector<entry_sets> m_entries;
    std::vector<entry_writes> m_writes;
    // Each input slot's cell among its kind's, or no_cell.
    std::array<std::int8_t, program_slot_count> m_buffer_cell{};
    std::array<std::int8_t, program_slot_count> m_texture_cell{};
    std::uint32_t m_buffer_cells = 0;
    std::uint32_t m_texture_cells = 0;
    std::vector<buffer_cell> m_buffer_cell_store;
    std::vector<texture_cell> m_texture_cell_store;
    // What a rebind reads again, set 1's inputs by dynamic index; without a cell for every
    // input, entries are always bound in full.
    struct rebind_input {
        std::int32_t slot;
        std::uint8_t cell;
        bool texture;
    };
    std::vector<rebind_input> m_dynamic_inputs;
    std::vector<rebind_input> m_rebind_inputs;
    bool m_rebinds = true;
    std::atomic<std::uint64_t> m_searches{0};
    // Written once, by whichever thread binds first.
    std::atomic<VkDescriptorSet> m_set1{VK_NULL_HANDLE};
    std::array<VkBuffer, max_writes_per_set> m_set1_buffers{};
    std::uint32_t m_dynamic_count;
    std::vector<std::uint32_t> m_dynamic_offsets;
    concurrent::light_mutex m_lock;
};

} // namespace vyre::graphics::vulkan
