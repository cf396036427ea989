#pragma once
// Where the inputs of a shading program come from, by slot: constant buffers, texture
// views with their samplers, samplers alone, and per-slot kind words for Vulkan. Callers
// fill a builder and build an immutable collection; back-ends look slots up in a list of
// collections, first hit wins. Every value is borrowed: buffers belong to the geometry or
// renderer that built the collection, views to their texture, samplers to the resource
// factory's cache.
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

    const shader_input_lists& lists() const { return m_lists; }

    // Null when absent.
    const constant_buffer* find_constant_buffer(std::int32_t slot) const;
    // Found only when the slot has both a view and a paired sampler; else both null.
    texture_and_sampler find_texture_and_sampler(std::int32_t slot) const;
    const sampler* find_sampler(std::int32_t slot) const;
    // 0 when absent.
    std::uint64_t find_constant_buffer_kind(std::int32_t slot) const;
    std::uint64_t find_texture_kind(std::int32_t slot) const;

private:
    shader_input_lists m_lists;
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
