/*
 * Converts a shader_container to bytes and back. Writing appends to one growing byte vector
 * through byte_writer; reading moves a byte_reader over the caller's bytes with one helper per
 * list, and the first helper that returns false ends the whole read. The write and read helpers
 * for a list take the same fields in the same order, so a field added on one side has to be added
 * at the same place on the other, with the minimum sizes below adjusted. Nothing is shared between
 * calls.
 */
#include "platform/d3dcompiler/shader_container.h"

#include <cstring>

namespace win32 {
namespace {

constexpr char magic[4] = {'V', 'S', 'H', 'C'};

// The smallest encoding of one list element, so that a count can be checked against the
// bytes left before anything is allocated for it.
constexpr std::size_t element_bytes = 4 + 4 * 4;
// A variable with an empty name: the 4-byte name length plus seven u32 fields, 32 bytes. The
// figure must follow read_variable; set too high, it would make count refuse valid lists.
constexpr std::size_t variable_bytes = 4 + 7 * 4;
constexpr std::size_t buffer_bytes = 4 + 3 * 4;
constexpr std::size_t resource_bytes = 4 + 6 * 4;

class byte_writer {
public:
    void u32(UINT value) {
        // Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
    }
    void str(const std::string& text) {
        u32(static_cast<UINT>(text.size()));
        for (const char c : text) m_bytes.push_back(static_cast<std::byte>(c));
    }
    void raw(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) m_bytes.push_back(static_cast<std::byte>(data[i]));
    }
    // Moves the bytes out, so it is the last call on a writer.
    std::vector<std::byte> take() { return std::move(m_bytes); }

private:
    std::vector<std::byte> m_bytes;
};

// Reads from a view of the caller's bytes, which must stay alive and unchanged meanwhile. Every
// read checks left() before it advances, so m_position never passes the end and the subtraction in
// left() cannot wrap.
class byte_reader {
public:
    explicit byte_reader(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    bool u32(UINT& value) {
        if (left() < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<UINT>(m_bytes[m_position + i]) << (8 * i);
        }
        m_position += 4;
        return true;
    }
    bool str(std::string& text) {
        UINT size = 0;
        // Compared with what follows the length itself: a length of 5 with 3 bytes after it is
        // refused before the copy.
        if (!u32(size) || size > left()) return false;
        text.assign(reinterpret_cast<const char*>(m_bytes.data() + m_position), size);
        m_position += size;
        return true;
    }
    bool magic_bytes() {
        // Compares the start of the span, not the bytes at m_position, so this has to be the first
        // read.
        if (left() < sizeof magic || std::memcmp(m_bytes.data(), magic, sizeof magic) != 0) {
            return false;
        }
        m_position += sizeof magic;
        return true;
    }
    // A list length whose elements, at `bytes_each` at least, fit in what is left.
    bool count(UINT& n, std::size_t bytes_each) { return u32(n) && n <= left() / bytes_each; }
    bool at_end() const { return m_position == m_bytes.size(); }

private:
    std::size_t left() const { return m_bytes.size() - m_position; }

    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
};

void write_elements(byte_writer& out, const std::vector<shader_signature_element>& elements) {
    out.u32(static_cast<UINT>(elements.size()));
    for (const auto& element : elements) {
        out.str(element.semantic);
        out.u32(element.index);
        out.u32(element.system_value);
        out.u32(element.component_type);
        out.u32(element.mask);
    }
}

void write_buffers(byte_writer& out, const std::vector<shader_constant_buffer>& buffers) {
    out.u32(static_cast<UINT>(buffers.size()));
    for (const auto& buffer : buffers) {
        out.str(buffer.name);
        out.u32(buffer.bind_point);
        out.u32(buffer.size);
        out.u32(static_cast<UINT>(buffer.variables.size()));
        for (const auto& variable : buffer.variables) {
            out.str(variable.name);
            for (const UINT value : {variable.offset, variable.size, variable.type_class,
                                     variable.type, variable.rows, variable.columns,
                                     variable.elements}) {
                out.u32(value);
            }
        }
    }
}

void write_resources(byte_writer& out, const std::vector<shader_resource_binding>& resources) {
    out.u32(static_cast<UINT>(resources.size()));
    for (const auto& resource : resources) {
        out.str(resource.name);
        for (const UINT value : {resource.type, resource.bind_point, resource.bind_count,
                                 resource.flags, resource.dimension, resource.return_type}) {
            out.u32(value);
        }
    }
}

bool read_elements(byte_reader& in, std::vector<shader_signature_element>& elements) {
    UINT n = 0;
    // With 100 bytes left and 20 per element, a count of 6 is refused before resize, so a corrupt
    // length cannot cause a huge allocation. count divides rather than multiplies, so a large n
    // cannot overflow.
    if (!in.count(n, element_bytes)) return false;
    elements.resize(n);
    for (auto& element : elements) {
        if (!in.str(element.semantic) || !in.u32(element.index) ||
            !in.u32(element.system_value) || !in.u32(element.component_type) ||
            !in.u32(element.mask)) {
            return false;
        }
    }
    return true;
}

bool read_variable(byte_reader& in, shader_variable& variable) {
    return in.str(variable.name) && in.u32(variable.offset) && in.u32(variable.size) &&
           in.u32(variable.type_class) && in.u32(variable.type) && in.u32(variable.rows) &&
           in.u32(variable.columns) && in.u32(variable.elements);
}

bool read_buffers(byte_reader& in, std::vector<shader_constant_buffer>& buffers) {
    UINT n = 0;
    if (!in.count(n, buffer_bytes)) return false;
    buffers.resize(n);
    for (auto& buffer : buffers) {
        UINT variables = 0;
        // The variable count is read last, so its check measures the bytes right after it, where
        // the variables start.
        if (!in.str(buffer.name) || !in.u32(buffer.bind_point) || !in.u32(buffer.size) ||
            !in.count(variables, variable_bytes)) {
            return false;
        }
        buffer.variables.resize(variables);
        for (auto& variable : buffer.variables) {
            if (!read_variable(in, variable)) return false;
        }
    }
    return true;
}

bool read_resources(byte_reader& in, std::vector<shader_resource_binding>& resources) {
    UINT n = 0;
    if (!in.count(n, resource_bytes)) return false;
    resources.resize(n);
    for (auto& resource : resources) {
        if (!in.str(resource.name) || !in.u32(resource.type) || !in.u32(resource.bind_point) ||
            !in.u32(resource.bind_count) || !in.u32(resource.flags) ||
            !in.u32(resource.dimension) || !in.u32(resource.return_type)) {
            return false;
        }
    }
    return true;
}

bool read_header(byte_reader& in, shader_container& container) {
    UINT version = 0;
    UINT stage = 0;
    // The version must match exactly, and the stage is range-checked before the cast: 2 is
    // refused, so container.stage holds a named value.
    if (!in.magic_bytes() || !in.u32(version) || version != shader_container_version ||
        !in.u32(stage) || stage > static_cast<UINT>(shader_stage::pixel)) {
        return false;
    }
    container.stage = static_cast<shader_stage>(stage);
    return in.str(container.target) && in.str(container.entry_point);
}

} // namespace

std::vector<std::byte> write_shader_container(const shader_container& container) {
    byte_writer out;
    out.raw(magic, sizeof magic);
    out.u32(shader_container_version);
    out.u32(static_cast<UINT>(container.stage));
    out.str(container.target);
    out.str(container.entry_point);
    write_elements(out, container.inputs);
    write_elements(out, container.outputs);
    write_buffers(out, container.constant_buffers);
    write_resources(out, container.resources);
    return out.take();
}

HRESULT read_shader_container(std::span<const std::byte> bytes, shader_container& container) {
    byte_reader in(bytes);
    // Filled in place of the caller's container, which changes only after the last check; a failed
    // read leaves it as it was.
    shader_container result;
    // The chain runs left to right and stops at the first failure, so its order is the byte order.
    // at_end comes last and refuses bytes after the resources.
    if (!read_header(in, result) || !read_elements(in, result.inputs) ||
        !read_elements(in, result.outputs) || !read_buffers(in, result.constant_buffers) ||
        !read_resources(in, result.resources) || !in.at_end()) {
        return E_INVALIDARG;
    }
    container = std::move(result);
    return S_OK;
}

HRESULT read_shader_container(const void* bytes, SIZE_T size, shader_container& container) {
    // A non-null pointer with size 0 passes here and fails at the magic bytes, with the same
    // result.
    if (bytes == nullptr) return E_INVALIDARG;
    return read_shader_container(std::span(static_cast<const std::byte*>(bytes), size),
                                 container);
}

} // namespace win32
