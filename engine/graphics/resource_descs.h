#pragma once
// Plain description records of buffers and textures, the numbering they use, and the
// records that carry data in and out of the device. Numbers follow Direct3D 11 wherever a
// field says so; the other back-ends translate from them.
#include <cstdint>

namespace vyre::graphics {

enum class resource_usage : std::uint32_t {
    default_usage = 0,
    immutable = 1,
    dynamic = 2,          // CPU writes
    staging_read = 3,     // CPU reads
    staging_read_write = 4,
};

enum class map_type : std::uint32_t {
    read = 1,
    write = 2,
    read_write = 3,
    write_discard = 4,
    write_no_overwrite = 5,
};

enum class shader_type : std::uint32_t { vertex = 0, pixel = 1 };

enum class compilation_warning_mode : std::uint32_t { log_warnings = 0, warnings_as_errors = 1 };

// Bind flags of buffer_desc and texture_desc.
namespace bind_flags {
inline constexpr std::uint32_t vertex_buffer = 0x1;
inline constexpr std::uint32_t index_buffer = 0x2;
inline constexpr std::uint32_t constant_buffer = 0x4;
inline constexpr std::uint32_t shader_resource = 0x8;
inline constexpr std::uint32_t render_target = 0x20;
inline constexpr std::uint32_t depth_stencil = 0x40;
inline constexpr std::uint32_t unordered_access = 0x80;
} // namespace bind_flags

// Description switches: 0 turns the feature on, any other value turns it off.
inline constexpr std::uint32_t switch_on = 0;
inline constexpr std::uint32_t switch_off = 1;

struct buffer_desc {
    std::uint32_t byte_size = 0;
    resource_usage usage = resource_usage::default_usage;
    std::uint32_t bind_flags = 0;
    std::uint32_t misc_flags = 0;
    std::uint32_t structure_stride = 0;

    friend bool operator==(const buffer_desc&, const buffer_desc&) = default;
};

struct texture_desc {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t mip_levels = 0;
    std::uint32_t array_size = 0;
    std::uint32_t format = 0;
    std::uint32_t sample_count = 0;
    std::uint32_t sample_quality = 0;
    resource_usage usage = resource_usage::default_usage;
    std::uint32_t bind_flags = 0;
    std::uint32_t misc_flags = 0;

    friend bool operator==(const texture_desc&, const texture_desc&) = default;
};

// The cache-key order of textures: format first, every field signed except the bind flags.
struct texture_desc_less {
    bool operator()(const texture_desc& a, const texture_desc& b) const;
};

// Initial contents of one subresource.
struct subresource_data {
    const void* data = nullptr;
    std::uint32_t row_pitch = 0;
    std::uint32_t slice_pitch = 0;
};

struct mapped_subresource {
    void* data = nullptr;
    std::uint32_t row_pitch = 0;
    std::uint32_t depth_pitch = 0;
};

} // namespace vyre::graphics
