/*
 * Keeps its own copy of the bytes, so the caller may free the source afterwards.
 */
#include "engine/graphics/shader_bytecode.h"

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

shader_bytecode::shader_bytecode(const void* bytes, std::size_t length, std::string name)
    : m_name(std::move(name)) {
    // Tested before the pointer: an empty shader keeps its name and has no bytes.
    if (length == 0) {
        return;
    }
    if (bytes == nullptr) {
        throw VYRE_GRAPHICS_ERROR("bytes != nullptr", "shader bytecode without its bytes");
    }
    const auto* first = static_cast<const unsigned char*>(bytes);
    m_bytes.reserve(length);
    m_bytes.assign(first, first + length);
}

} // namespace vyre::graphics
