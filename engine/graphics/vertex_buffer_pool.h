#pragma once
// A dynamic vertex buffer of 1 MiB made for the device at start-up and released before it.
#include <cstdint>

#include "engine/graphics/buffer.h"

namespace vyre::graphics {
class device;
}

namespace vyre::graphics::tools {

class vertex_buffer_pool {
public:
    static constexpr std::uint32_t byte_size = 1048576;
    static constexpr std::uint32_t stride = 20;

    explicit vertex_buffer_pool(device& owner);

    const graphics::buffer& buffer() const { return m_buffer; }

private:
    graphics::buffer m_buffer;
};

} // namespace vyre::graphics::tools
