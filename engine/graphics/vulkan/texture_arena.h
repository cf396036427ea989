#pragma once
// Placement of images in the one memory block all textures share: a bump allocator that
// knows which images still live, so that rewinding never lets a new image overlap one.
#include <cstdint>
#include <map>

namespace vyre::graphics::vulkan {

class texture_arena {
public:
    explicit texture_arena(std::uint64_t size) : m_size(size) {}

    // Width × height × 16 + 72 MiB.
    static std::uint64_t size_for(std::uint32_t width, std::uint32_t height);

    // The offset of a new image; throws vulkan_error when it would pass the end.
    std::uint64_t place(std::uint64_t size, std::uint64_t alignment);
    // The image placed at `offset` is gone.
    void release(std::uint64_t offset);
    // Back to the end of the highest live image (0 when none lives); logs a warning when
    // images survive.
    void rewind();

    std::uint64_t offset() const { return m_offset; }
    std::uint64_t size() const { return m_size; }
    std::size_t live_count() const { return m_live.size(); }

private:
    std::uint64_t m_size;
    std::uint64_t m_offset = 0;
    // Offset → end (rounded up to the image's alignment) of every live image.
    std::map<std::uint64_t, std::uint64_t> m_live;
};

} // namespace vyre::graphics::vulkan
