/*
 * Hands out aligned offsets by moving one mark upwards; release only forgets an image, and the
 * space comes back when rewind lowers the mark to the highest surviving end.
 */
#include "engine/graphics/vulkan/texture_arena.h"

#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

namespace {

std::uint64_t round_up(std::uint64_t value, std::uint64_t alignment) {
    if (alignment == 0) return value;
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

std::uint64_t texture_arena::size_for(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{width} * height * 16 + 0x4800000;
}

std::uint64_t texture_arena::place(std::uint64_t size, std::uint64_t alignment) {
    const std::uint64_t start = round_up(m_offset, alignment);
    // Testing start first keeps the subtraction from wrapping below zero.
    if (start > m_size || size > m_size - start) {
        VYRE_VK_FAIL(format_message("Texture arena exhausted (offset %1%, size %2%, arena %3%)",
                                    start, size, m_size));
    }
    // Rounding the end too keeps the mark a multiple of the last alignment: from offset 100, 300
    // bytes aligned to 256 start at 256 and move it to 768.
    m_offset = round_up(start + size, alignment);
    m_live[start] = m_offset;
    return start;
}

void texture_arena::release(std::uint64_t offset) { m_live.erase(offset); }

void texture_arena::rewind() {
    m_offset = 0;
    for (const auto& [start, end] : m_live) m_offset = std::max(m_offset, end);
    if (m_offset != 0) {
        logging::log(&logging::warning,
                     format_message("Texture arena rewound to %1% bytes: %2% images still live",
                                    m_offset, m_live.size()));
    }
}

} // namespace vyre::graphics::vulkan
