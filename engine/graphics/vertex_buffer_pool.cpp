/*
 * Creates the pool's one dynamic buffer without initial data, its contents undefined until
 * written.
 */
#include "engine/graphics/vertex_buffer_pool.h"

namespace vyre::graphics::tools {

vertex_buffer_pool::vertex_buffer_pool(device& owner)
    : m_buffer(owner,
               {byte_size, resource_usage::dynamic, bind_flags::vertex_buffer, 0, stride},
               nullptr) {}

} // namespace vyre::graphics::tools
