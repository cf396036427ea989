#include "engine/graphics/shader_reflection.h"

#include <algorithm>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

constant_buffer_reflection_builder::constant_buffer_reflection_builder(symbol_table& symbols)
    : m_symbols(&symbols), m_record(std::make_unique<constant_buffer_reflection>()) {}

void constant_buffer_reflection_builder::set_name(const std::string& name) {
    m_record->name = name;
    m_record->name_symbol = m_symbols->intern(name);
}

void constant_buffer_reflection_builder::add_variable(const std::string& name,
                                                      std::uint32_t start_offset,
                                                      std::uint32_t size) {
    const std::uint64_t end = (std::uint64_t{start_offset} + size + 15) / 16 * 16;
    if (end > std::numeric_limits<std::uint32_t>::max()) {
        throw VYRE_GRAPHICS_ERROR(
            "start_offset + size <= UINT32_MAX",
            format_message("constant buffer variable \"%1%\" at %2% of %3% bytes ends past "
                           "4 GiB",
                           name, start_offset, size));
    }
    m_record->variables.push_back({name, m_symbols->intern(name), start_offset, size});
    m_record->size = std::max(m_record->size, static_cast<std::uint32_t>(end));
}

std::unique_ptr<constant_buffer_reflection> constant_buffer_reflection_builder::build() {
    return std::exchange(m_record, std::make_unique<constant_buffer_reflection>());
}

shader_reflection_builder::shader_reflection_builder(symbol_table& symbols)
    : m_symbols(&symbols), m_record(std::make_unique<shader_reflection>()) {}

void shader_reflection_builder::reserve(std::size_t count) {
    m_record->constant_buffers.reserve(count);
    m_record->constant_buffer_reflections.reserve(count);
}

shader_reflection_binding shader_reflection_builder::binding(const std::string& name,
                                                             std::uint32_t bind_point,
                                                             std::uint32_t bind_count) {
    return {name, m_symbols->intern(name), bind_point, bind_count};
}

void shader_reflection_builder::add_constant_buffer(
    const std::string& name, std::uint32_t bind_point, std::uint32_t bind_count,
    std::shared_ptr<const constant_buffer_reflection> layout) {
    if (!layout) {
        throw VYRE_GRAPHICS_ERROR("layout != nullptr",
                                  "constant buffer \"" + name + "\" without its layout");
    }
    m_record->constant_buffers.push_back(binding(name, bind_point, bind_count));
    m_record->constant_buffer_reflections.push_back(std::move(layout));
}

void shader_reflection_builder::add_shader_resource(const std::string& name,
                                                    std::uint32_t bind_point,
                                                    std::uint32_t bind_count) {
    m_record->shader_resources.push_back(binding(name, bind_point, bind_count));
}

void shader_reflection_builder::add_sampler(const std::string& name, std::uint32_t bind_point,
                                            std::uint32_t bind_count) {
    m_record->samplers.push_back(binding(name, bind_point, bind_count));
}

void shader_reflection_builder::add_unordered_access_view(const std::string& name,
                                                          std::uint32_t bind_point,
                                                          std::uint32_t bind_count) {
    m_record->unordered_access_views.push_back(binding(name, bind_point, bind_count));
}

void shader_reflection_builder::reserve_shader_resources(std::size_t count) {
    m_record->shader_resources.reserve(count);
}

void shader_reflection_builder::reserve_samplers(std::size_t count) {
    m_record->samplers.reserve(count);
}

void shader_reflection_builder::reserve_unordered_access_views(std::size_t count) {
    m_record->unordered_access_views.reserve(count);
}

std::unique_ptr<shader_reflection> shader_reflection_builder::build() {
    return std::exchange(m_record, std::make_unique<shader_reflection>());
}

} // namespace vyre::graphics
