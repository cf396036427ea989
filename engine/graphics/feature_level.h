#pragma once
// What a device can do. Owned by the device.
#include <cstdint>
#include <string>

namespace vyre::graphics {

class feature_level {
public:
    virtual ~feature_level() = default;

    // A D3D_FEATURE_LEVEL number; 0 on Vulkan.
    virtual std::uint32_t native_level() = 0;
    // False on every back-end; nothing asks it.
    virtual bool reserved_capability() = 0;
    virtual std::string name() = 0;
    virtual int shader_model_major() = 0;
    virtual int shader_model_minor() = 0;
    // Constant data may be bound as a window of a larger buffer (the constant ring).
    virtual bool supports_constant_buffer_offsets() = 0;
    virtual bool supports_command_lists() = 0;
    virtual void set_back_buffer_format(std::uint32_t format) = 0;
    // 28, R8G8B8A8_UNORM, unless set.
    virtual std::uint32_t back_buffer_format() = 0;
};

} // namespace vyre::graphics
