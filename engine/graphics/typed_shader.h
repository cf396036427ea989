/*
 * Ties a native shader handle to the device that made it, with the stage as a template argument,
 * so vertex and pixel shaders are distinct types that cannot be swapped. The wrapper stores the
 * device as a bare pointer, so the device has to outlive every shared owner.
 */
#pragma once
// A compiled shader of one stage, destroyed through its device. Shared between the
// programs made from it.
#include <memory>
#include <string>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

class device;

template <int Stage>
class typed_shader {
public:
    // Takes over the handle: from here on the destructor destroys it, so the caller must not.
    typed_shader(device& owner, typed_native_shader<Stage> native)
        : m_device(&owner), m_native(native) {}
    ~typed_shader();
    // A copy would destroy the same native shader twice; sharing goes through the shared_ptr
    // instead.
    typed_shader(const typed_shader&) = delete;
    typed_shader& operator=(const typed_shader&) = delete;

    typed_native_shader<Stage> native() const { return m_native; }

private:
    device* m_device;
    typed_native_shader<Stage> m_native;
};

using vertex_shader = typed_shader<0>;
using pixel_shader = typed_shader<1>;

// Keeps including files from instantiating the members themselves, since the destructor needs the
// full device type.
extern template class typed_shader<0>;
extern template class typed_shader<1>;

std::shared_ptr<vertex_shader> make_vertex_shader(device& owner, const std::string& source,
                                                  const std::string& entry_point,
                                                  const std::string& options,
                                                  compilation_warning_mode mode);
std::shared_ptr<pixel_shader> make_pixel_shader(device& owner, const std::string& source,
                                                const std::string& entry_point,
                                                const std::string& options,
                                                compilation_warning_mode mode);

} // namespace vyre::graphics
