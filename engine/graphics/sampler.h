#pragma once
// A device sampler, destroyed through its device. Shared through the resource factory's
// sampler cache.
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class device;

class sampler {
public:
    sampler(device& owner, native_sampler native);
    ~sampler();
    sampler(const sampler&) = delete;
    sampler& operator=(const sampler&) = delete;

    native_sampler native() const { return m_native; }

private:
    device* m_device;
    native_sampler m_native;
};

} // namespace vyre::graphics
