#pragma once
// The device's parameter-binding tables of the frames in flight, one per ring slot. The
// renderer moves to the next slot once per frame, after its last pass; render threads bind
// into the current table, each into its own entry. Advances in lock-step with the constant
// ring (see constant_buffer_ring).
#include <cstdint>
#include <vector>

#include "engine/graphics/native_handles.h"

namespace vyre {
class globals;
}

namespace vyre::graphics {

class device;

class parameter_binding_ring {
public:
    // Creates one table per slot, in slot order, with the three values passed through.
    // Throws graphics_error when no ring size of at least 1 is registered.
    parameter_binding_ring(const globals& registry, device& owner, std::uint32_t entry_count,
                           std::uint32_t kind, native_shading_program program);
    // Destroys the tables in creation order.
    ~parameter_binding_ring();
    parameter_binding_ring(const parameter_binding_ring&) = delete;
    parameter_binding_ring& operator=(const parameter_binding_ring&) = delete;

    native_parameter_binding_table current_table() const { return m_tables[m_current]; }
    native_parameter_binding_table table(int index) const;
    int current_index() const { return m_current; }
    // current = (current + 1) mod size
    void advance();
    int size() const { return m_size; }
    std::uint32_t entry_count() const { return m_entry_count; }

private:
    int m_size;
    device* m_device;
    std::vector<native_parameter_binding_table> m_tables;
    int m_current = 0;
    std::uint32_t m_entry_count;
};

} // namespace vyre::graphics
