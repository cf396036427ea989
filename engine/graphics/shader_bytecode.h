#pragma once
// A compiled shader as the Direct3D compilers return it, with the shader's name. A
// non-empty name makes the Direct3D 11 compiler use the shader's reflection file.
#include <cstddef>
#include <string>
#include <vector>

namespace vyre::graphics {

class shader_bytecode {
public:
    // Copies `length` bytes; `bytes` may be null only when `length` is 0.
    shader_bytecode(const void* bytes, std::size_t length, std::string name);

    const std::vector<unsigned char>& bytes() const { return m_bytes; }
    const std::string& name() const { return m_name; }

private:
    std::vector<unsigned char> m_bytes;
    std::string m_name;
};

} // namespace vyre::graphics
