#pragma once
// Where the inputs of a shading program come from, by slot: constant buffers, texture
// views with their samplers, samplers alone, and per-slot kind words for Vulkan. Callers
// fill a builder and build an immutable collection; back-ends look slots up in a list of
// collections, first hit wins. Every value is borrowed: buffers belong to the geometry or
// renderer that built the collection, views to their texture, samplers to the resource
// factory's cache.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/graphics/device.h"
#include "engine/graphics/inline_list.h"
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class constant_buffer;
class sampler;
class vertex_buffer;

inline constexpr std::size_t max_shader_inputs_per_list = 4;

template <typename V>
struct shader_input_entry {
    std::int32_t slot = 0;
    V value{};
};

template <typename V>
using shader_input_list = inline_list<shader_input_entry<V>, max_shader_inputs_per_list>;

// Vulkan's kind word of a texture slot: the descriptor set in the low half, the binding in
// the high half. Constant-buffer kinds use 1 for "bound with a dynamic offset".
constexpr std::uint64_t make_binding_kind(std::uint32_t set, std::uint32_t binding) {
    return set | (std::uint64_t{binding} << 32);
}
constexpr std::uint32_t binding_kind_set(std::uint64_t kind) {
    return static_cast<std::uint32_t>(kind);
}
constexpr std::uint32_t binding_kind_binding(std::uint64_t kind) {
    return static_cast<std::uint32_t>(kind >> 32);
}

inline constexpr std::uint64_t dynamic_constant_buffer_kind = 1;

// The eight lists, in their fixed order.
struct shader_input_lists {
    shader_input_list<const vertex_buffer*> vertex_buffers;   // not read by any back-end
    shader_input_list<const vertex_buffer*> index_buffers;    // not read by any back-end
    shader_input_list<const constant_buffer*> constant_buffers;
    shader_input_list<native_shader_resource_view> textures;
    shader_input_list<const sampler*> texture_samplers;       // paired with textures by slot
    shader_input_list<const sampler*> samplers;               // bound alone
    shader_input_list<std::uint64_t> constant_buffer_kinds;
    shader_input_list<std::uint64_t> texture_kinds;
};

struct texture_and_sampler {
    native_shader_resource_view view{};
    const sampler* paired_sampler = nullptr;

    explicit operator bool() const { return paired_sampler != nullptr; }
};

class shader_input_source_collection {
public:
    // Sorts the lists of slot lookups (all but the vertex and index buffers) by slot;
    // entries of equal slots keep their order, so a lookup finds the first added.
    explicit shader_input_source_collection(const shader_input_lists& lists);
    // A copy is a collection of its own and takes a generation of its own.
    shader_input_source_collection(const shader_input_source_collection& other);
    shader_input_source_collection& operator=(const shader_input_source_collection& other);

    const shader_input_lists& lists() const { return m_lists; }

    // Unique in the process, never 0, and new whenever the lists change (building, copying,
    // assigning), so one generation always finds the same values. What the values point at
    // (a constant section's buffer, say) is not covered.
    std::uint64_t generation() const { return m_generation; }
    // The last generation handed out: while it stays put, no collection anywhere was built
    // or changed. Relaxed is enough: whoever hands a collection to another thread orders its
    // building before that thread's reads, and the count only grows.
    static std::uint64_t latest_generation() {
        return s_latest_generation.load(std::memory_order_relaxed);
    }

    // Null when absent.
    const constant_buffer* find_constant_buffer(std::int32_t slot) const;
    // Found only when the slot has both a view and a paired sampler; else both null.
    texture_and_sampler find_texture_and_sampler(std::int32_t slot) const;
    const sampler* find_sampler(std::int32_t slot) const;
    // 0 when absent.
    std::uint64_t find_constant_buffer_kind(std::int32_t slot) const;
    std::uint64_t find_texture_kind(std::int32_t slot) const;

private:
    static std::uint64_t next_generation();

    static inline std::atomic<std::uint64_t> s_latest_generation{0};
    // First, on the cache line that a rebind reads.
    std::uint64_t m_generation;
    shader_input_lists m_lists;
};

// Remembers a list of collections with their generations, to recognise a later list that
// holds the same collections unchanged, in the same order: every lookup in it finds what
// it found before. A list of more than max_collections is never recognised.
class shader_input_source_stamp {
public:
    static constexpr std::size_t max_collections = 4;

    void remember(shader_input_source_list inputs);
    void forget() { m_count = not_remembered; }
    // Reads none of the collections while no collection was built or changed since the
    // list was remembered or last recognised: a collection at a remembered address can only
    // differ if one was built since.
    bool recognises(shader_input_source_list inputs) {
        if (!same_addresses(inputs)) return false;
        const std::uint64_t latest = shader_input_source_collection::latest_generation();
        return latest == m_latest || recognise_generations(inputs, latest);
    }

private:
    static constexpr std::size_t not_remembered = max_collections + 1;

    bool same_addresses(shader_input_source_list inputs) const {
        if (inputs.size() != m_count || m_count > max_collections) return false;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i] != m_collections[i]) return false;
        }
        return true;
    }
    bool recognise_generations(shader_input_source_list inputs, std::uint64_t latest);

    // In the order a recognition reads them; the generations only when a collection was
    // built since.
    std::uint64_t m_latest = 0;
    std::size_t m_count = not_remembered;
    std::array<const shader_input_source_collection*, max_collections> m_collections{};
    std::array<std::uint64_t, max_collections> m_generations{};
};

// A value together with the collection of the list that held it (null when none did), so
// that a back-end can read that same collection's kind words.
template <typename V>
struct shader_input_hit {
    V value{};
    const shader_input_source_collection* collection = nullptr;
};

shader_input_hit<const constant_buffer*> find_constant_buffer(shader_input_source_list inputs,
                                                              std::int32_t slot);
shader_input_hit<texture_and_sampler> find_texture_and_sampler(shader_input_source_list inputs,
                                                               std::int32_t slot);
shader_input_hit<const sampler*> find_sampler(shader_input_source_list inputs,
                                              std::int32_t slot);

// The slots a shading program's inputs use: registers 0-2 of each kind.
inline constexpr std::int32_t merged_input_slots = 3;

// One collection that answers for slots 0-2 what the list answers, first hit wins: a
// constant buffer with its kind word, a texture with its paired sampler and kind word, each
// kind read from the collection that held the input, and a lone sampler. A program is
// created from one collection and bound from a list; this makes the one from the list.
// Vertex and index buffers are not copied: no back-end reads them.
std::unique_ptr<shader_input_source_collection> merge_shader_inputs(
    shader_input_source_list inputs);

// Each append throws graphics_error when its list already holds four entries.
class shader_input_source_collection_builder {
public:
    void add_vertex_buffer(std::int32_t slot, const vertex_buffer* buffer);
    void add_index_buffer(std::int32_t slot, const vertex_buffer* buffer);
    void add_constant_buffer(std::int32_t slot, const constant_buffer* buffer);
    // Writes the view and its paired sampler, or neither when either list is full.
    void add_texture(std::int32_t slot, native_shader_resource_view view,
                     const sampler* paired_sampler);
    void add_sampler(std::int32_t slot, const sampler* alone);
    void add_constant_buffer_kind(std::int32_t slot, std::uint64_t kind);
    void add_texture_kind(std::int32_t slot, std::uint64_t kind);

    std::unique_ptr<shader_input_source_collection> build() const;

private:
    shader_input_lists m_lists;
};

// Frees a built collection; a null one is ignored.
void delete_shader_input_source_collection(
    std::unique_ptr<shader_input_source_collection> collection);

} // namespace vyre::graphics
