/*
 * Owns one binding table per ring slot, created through the device and given back to it on
 * destruction, so the device must outlive the ring. The slot count is read once at construction
 * and stays fixed.
 */
#include "engine/graphics/parameter_binding_ring.h"

#include "engine/core/format.h"
#include "engine/graphics/device.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/platform.h"

namespace vyre::graphics {

parameter_binding_ring::parameter_binding_ring(const globals& registry, device& owner,
                                               std::uint32_t entry_count, std::uint32_t kind,
                                               native_shading_program program)
    : m_size(registered_ring_size(registry)), m_device(&owner), m_entry_count(entry_count) {
    // Reserving up front means push_back cannot fail on allocation after a table has been created.
    m_tables.reserve(static_cast<std::size_t>(m_size));
    // The destructor does not run when a constructor throws, so tables made before the failure are
    // destroyed here.
    try {
        for (int slot = 0; slot < m_size; ++slot) {
            m_tables.push_back(owner.create_parameter_binding_table(entry_count, kind, program));
        }
    } catch (...) {
        for (const native_parameter_binding_table made : m_tables) {
            owner.destroy_parameter_binding_table(made);
        }
        throw;
    }
}

parameter_binding_ring::~parameter_binding_ring() {
    for (const native_parameter_binding_table table : m_tables) {
        m_device->destroy_parameter_binding_table(table);
    }
}

native_parameter_binding_table parameter_binding_ring::table(int index) const {
    if (index < 0 || index >= m_size) {
        throw VYRE_GRAPHICS_ERROR("index < size",
                                  format_message("parameter binding ring has no table %1%", index));
    }
    return m_tables[static_cast<std::size_t>(index)];
}

// With three slots the index runs 0, 1, 2, 0. The size is at least 1, so the modulo is defined.
void parameter_binding_ring::advance() { m_current = (m_current + 1) % m_size; }

} // namespace vyre::graphics
