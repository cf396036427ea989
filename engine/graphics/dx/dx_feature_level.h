#pragma once
// What a Direct3D 11 device can do: the obtained feature level with its name and shader
// model, whether constant data is bound as windows of the constant ring, and whether the
// driver records command lists itself.
#include <cstdint>
#include <string>

#include "engine/graphics/feature_level.h"

namespace vyre::graphics::dx {

struct dx_capabilities {
    bool constant_buffer_offsets = false;
    bool command_lists = false;
};

class dx_feature_level : public feature_level {
public:
    dx_feature_level(std::uint32_t level, dx_capabilities capabilities)
        : m_level(level), m_capabilities(capabilities) {}

    std::uint32_t native_level() override { return m_level; }
    bool reserved_capability() override { return false; }
    std::string name() override {
        switch (m_level) {
        case 0xb100: return "11.1";
        case 0xb000: return "11.0";
        case 0xa100: return "10.1";
        case 0xa000: return "10.0";
        case 0x9300: return "9.3";
        case 0x9200: return "9.2";
        default: return "9.1";
        }
    }
    // 11_x: 5.0; 10_1: 4.1; 10_0: 4.0; 9_3, 9_2, 9_1: 4 with minors -1 to -3.
    int shader_model_major() override { return m_level >= 0xb000 ? 5 : 4; }
    int shader_model_minor() override {
        switch (m_level) {
        case 0xa100: return 1;
        case 0x9300: return -1;
        case 0x9200: return -2;
        case 0x9100: return -3;
        default: return 0;
        }
    }
    bool supports_constant_buffer_offsets() override { return m_capabilities.constant_buffer_offsets; }
    bool supports_command_lists() override { return m_capabilities.command_lists; }
    void set_back_buffer_format(std::uint32_t format) override { m_back_buffer_format = format; }
    std::uint32_t back_buffer_format() override { return m_back_buffer_format; }

private:
    std::uint32_t m_level;
    dx_capabilities m_capabilities;
    std::uint32_t m_back_buffer_format = 28;
};

} // namespace vyre::graphics::dx
