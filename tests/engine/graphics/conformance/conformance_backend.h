#pragma once
// What the device conformance suite needs of a back-end: a device made and torn down around
// each test with its validation watched, byte read-back of textures and buffers, and the
// texts of the shared drawing scene. Where back-ends rightly differ, they say how here.
// Test-only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/device.h"
#include "tests/engine/graphics/support/draw_test_scene.h"

namespace vyre::graphics::testing {

// The read-backs of back-ends that keep bytes as std::byte, in the suite's form.
inline std::vector<std::uint8_t> unsigned_bytes(const std::vector<std::byte>& bytes) {
    std::vector<std::uint8_t> result(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) result[i] = std::to_integer<std::uint8_t>(bytes[i]);
    return result;
}

class conformance_backend {
public:
    virtual ~conformance_backend() = default;

    // Empty when the back-end can run here; else why it cannot (the test is skipped).
    virtual std::string unavailable() const { return {}; }
    virtual void start() = 0;
    // Destroys the device; validation errors so far and leaks fail the test.
    virtual void stop() = 0;
    virtual graphics::device& device() = 0;
    // Level `level` of slice 0, rows of texels (or of blocks) packed.
    virtual std::vector<std::uint8_t> read_texture(native_texture texture, std::uint32_t level) = 0;
    virtual std::vector<std::uint8_t> read_buffer(native_buffer buffer, std::uint32_t size) = 0;
    virtual draw_scene_texts scene_texts() const = 0;
    virtual bool binding_kinds() const = 0;
    // A depth format a shadow map is both sampled and rendered to with, and the formats of
    // its depth and its sampled views.
    virtual std::uint32_t shadow_format() const = 0;
    virtual std::uint32_t shadow_depth_view_format() const = 0;
    virtual std::uint32_t shadow_sampled_view_format() const = 0;
    // Whether buffers of usage staging_read_write exist (Direct3D 12 has no such heap).
    virtual bool has_read_write_staging() const { return true; }
    // Whether binding finds out about inputs a program lacks (back-ends that reflect the
    // program do; Direct3D 12's root signature is fixed by register and reflects nothing).
    virtual bool checks_binding_inputs() const { return true; }
};

struct conformance_entry {
    const char* name;
    std::function<std::unique_ptr<conformance_backend>()> make;
};

// Test names show the back-end, not the entry's bytes.
inline void PrintTo(const conformance_entry& entry, std::ostream* out) { *out << entry.name; }

} // namespace vyre::graphics::testing
