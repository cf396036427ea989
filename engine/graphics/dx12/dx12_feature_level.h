#pragma once
// What the Direct3D 12 device offers the engine: fixed, whatever the native device: level
// 11_0 under the name "12.0", shader model 5.0, constant windows and command lists.
#include <cstdint>
#include <string>

#include "engine/graphics/feature_level.h"

namespace vyre::graphics::dx12 {

class dx12_feature_level : public feature_level {
public:
    std::uint32_t native_level() override { return 0xb000; }
    bool reserved_capability() override { return false; }
    std::string name() override { return "12.0"; }
    int shader_model_major() override { return 5; }
    int shader_model_minor() override { return 0; }
    bool supports_constant_buffer_offsets() override { return true; }
    bool supports_command_lists() override { return true; }
    void set_back_buffer_format(std::uint32_t) override {}
    std::uint32_t back_buffer_format() override { return 28; }
};

} // namespace vyre::graphics::dx12
