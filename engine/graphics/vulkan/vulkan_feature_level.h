#pragma once
// What the Vulkan device can do: shader model 5 with constant-buffer offsets and command
// lists. The back-buffer format is the swap chain's, known once the device is initialised.
#include <cstdint>
#include <string>

#include "engine/graphics/feature_level.h"

namespace vyre::graphics::vulkan {

class vulkan_feature_level : public feature_level {
public:
    std::uint32_t native_level() override { return 0; }
    bool reserved_capability() override { return false; }
    std::string name() override { return "vulkan"; }
    int shader_model_major() override { return 5; }
    int shader_model_minor() override { return 5; }
    bool supports_constant_buffer_offsets() override { return true; }
    bool supports_command_lists() override { return true; }
    void set_back_buffer_format(std::uint32_t format) override { m_back_buffer_format = format; }
    std::uint32_t back_buffer_format() override { return m_back_buffer_format; }

private:
    std::uint32_t m_back_buffer_format = 28;
};

} // namespace vyre::graphics::vulkan
