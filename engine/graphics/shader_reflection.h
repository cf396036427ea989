#pragma once
// What one compiled shader consumes: its input signature and the constant buffers, shader
// resources, samplers and unordered-access views it binds, each with its register slots.
// Names are interned so that parameter names match by symbol.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/symbol.h"
#include "engine/graphics/input_layout_desc.h"

namespace vyre {
class symbol_table;
}

namespace vyre::graphics {

// A binding (first slot, slot count) or a constant-buffer variable (byte offset, size).
struct shader_reflection_binding {
    std::string name;
    symbol name_symbol{0, nullptr};
    std::uint32_t bind_point = 0;
    std::uint32_t bind_count = 0;
};

struct constant_buffer_reflection {
    std::string name;
    symbol name_symbol{0, nullptr};
    // The largest variable end rounded up to 16; 0 without variables.
    std::uint32_t size = 0;
    std::vector<shader_reflection_binding> variables;
};

struct shader_reflection {
    std::int32_t kind = 1;
    // One element per input with its semantic name and index; format, slot and offsets 0.
    input_layout_desc inputs;
    std::vector<shader_reflection_binding> constant_buffers;
    std::vector<shader_reflection_binding> shader_resources;
    std::vector<shader_reflection_binding> samplers;
    std::vector<shader_reflection_binding> unordered_access_views;
    // Parallel to constant_buffers.
    std::vector<std::shared_ptr<const constant_buffer_reflection>> constant_buffer_reflections;
};

class constant_buffer_reflection_builder {
public:
    explicit constant_buffer_reflection_builder(symbol_table& symbols);

    void set_name(const std::string& name);
    // Throws graphics_error when the variable would end past 2^32 - 1 bytes once rounded.
    void add_variable(const std::string& name, std::uint32_t start_offset, std::uint32_t size);
    void reserve(std::size_t count) { m_record->variables.reserve(count); }
    // The builder starts a new record afterwards.
    std::unique_ptr<constant_buffer_reflection> build();

private:
    symbol_table* m_symbols;
    std::unique_ptr<constant_buffer_reflection> m_record;
};

class shader_reflection_builder {
public:
    explicit shader_reflection_builder(symbol_table& symbols);

    void set_kind(std::int32_t kind) { m_record->kind = kind; }
    void set_inputs(input_layout_desc inputs) { m_record->inputs = std::move(inputs); }
    // Room for `count` constant buffers in both of their lists.
    void reserve(std::size_t count);
    void add_constant_buffer(const std::string& name, std::uint32_t bind_point,
                             std::uint32_t bind_count,
                             std::shared_ptr<const constant_buffer_reflection> layout);
    void add_shader_resource(const std::string& name, std::uint32_t bind_point,
                             std::uint32_t bind_count);
    void add_sampler(const std::string& name, std::uint32_t bind_point, std::uint32_t bind_count);
    void add_unordered_access_view(const std::string& name, std::uint32_t bind_point,
                                   std::uint32_t bind_count);
    void reserve_shader_resources(std::size_t count);
    void reserve_samplers(std::size_t count);
    void reserve_unordered_access_views(std::size_t count);
    // The builder is empty afterwards (kind 1 again).
    std::unique_ptr<shader_reflection> build();

private:
    shader_reflection_binding binding(const std::string& name, std::uint32_t bind_point,
                                      std::uint32_t bind_count);

    symbol_table* m_symbols;
    std::unique_ptr<shader_reflection> m_record;
};

} // namespace vyre::graphics
