#pragma once
// Command memory of deferred contexts: records appended to fixed-size chunks, and the set
// of objects the records name. A finished command list takes both over in O(1); its chunks
// go back to the context's pool when it is released, so a context that records the same
// frame again stops taking memory after the first frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com.h"

namespace win32::d3d11 {

inline constexpr std::size_t command_chunk_bytes = 32 * 1024;

struct command_chunk {
    alignas(16) std::byte bytes[command_chunk_bytes];
    std::size_t used = 0;
};

// Chunks and reference-set storage a context hands out and gets back from its lists.
// Lists are released on the main thread while the context records on its own: one short
// lock per chunk taken or list released, never per command.
class chunk_pool {
public:
    std::unique_ptr<command_chunk> take();
    void give_back(std::vector<std::unique_ptr<command_chunk>> chunks);
    std::vector<IUnknown*> take_set_storage();
    void give_back_set_storage(std::vector<IUnknown*> storage);
    std::size_t chunks_made() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<command_chunk>> m_free;
    std::vector<std::vector<IUnknown*>> m_free_sets;
    std::size_t m_made = 0;
};

// Objects named by recorded commands, each holding one reference: an open-addressing set of
// pointers, so adding an object already present costs one probe and no reference.
class reference_set {
public:
    explicit reference_set(std::vector<IUnknown*> storage = {});
    ~reference_set();
    reference_set(reference_set&& other) noexcept;
    reference_set& operator=(reference_set&& other) noexcept;
    reference_set(const reference_set&) = delete;
    reference_set& operator=(const reference_set&) = delete;

    void insert(IUnknown* object);
    std::size_t size() const { return m_size; }
    // Releases every reference; the storage is handed back empty.
    std::vector<IUnknown*> release_all();

private:
    void grow();

    std::vector<IUnknown*> m_slots;
    std::size_t m_size = 0;
};

enum class command : std::uint16_t {
    constant_buffers,
    shader_resources,
    samplers,
    vertex_shader,
    pixel_shader,
    input_layout,
    topology,
    vertex_buffers,
    index_buffer,
    render_targets,
    blend,
    depth_stencil,
    rasterizer,
    viewports,
    draw,
    draw_indexed,
    clear_render_target,
    clear_depth_stencil,
    clear_state,
    discard_view,
};

struct record_header {
    command code;
    std::uint16_t stage;
    std::uint32_t size;  // header included, a multiple of 8
};

// Appends records to chunks taken from a pool.
class command_writer {
public:
    explicit command_writer(std::shared_ptr<chunk_pool> pool) : m_pool(std::move(pool)) {}

    // Room for a record of `payload` bytes after its header; the caller fills the payload.
    std::byte* append(command code, std::uint16_t stage, std::size_t payload);
    std::vector<std::unique_ptr<command_chunk>> take_chunks() { return std::move(m_chunks); }
    const std::shared_ptr<chunk_pool>& pool() const { return m_pool; }

private:
    std::shared_ptr<chunk_pool> m_pool;
    std::vector<std::unique_ptr<command_chunk>> m_chunks;
};

// Calls visit(header, payload) for each record, in order.
template <class Visit>
void for_each_record(const std::vector<std::unique_ptr<command_chunk>>& chunks, Visit&& visit) {
    for (const auto& chunk : chunks) {
        for (std::size_t at = 0; at < chunk->used;) {
            const auto* header = reinterpret_cast<const record_header*>(chunk->bytes + at);
            visit(*header, chunk->bytes + at + sizeof(record_header));
            at += header->size;
        }
    }
}

} // namespace win32::d3d11
