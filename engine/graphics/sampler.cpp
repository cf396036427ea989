/*
 * Holds a native sampler and gives it back to the device, which must outlive it.
 */
#include "engine/graphics/sampler.h"

#include "engine/graphics/device.h"

namespace vyre::graphics {

sampler::sampler(device& owner, native_sampler native) : m_device(&owner), m_native(native) {}

sampler::~sampler() { m_device->destroy_sampler(m_native); }

} // namespace vyre::graphics
