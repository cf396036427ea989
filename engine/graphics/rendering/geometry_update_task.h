#pragma once
// Writes the constants of one range of the frame's drawn items into the mapped constant
// ring. The update tasks of a frame cover disjoint ranges, so they need no lock; each maps
// ring sections only, which makes no device call.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/concurrent/dispatching.h"

namespace vyre::graphics {
class device_context;
}

namespace vyre::graphics::rendering {

class scene;
class geometry_group;

// Items first .. first + count - 1 of the group; count -1 means to the end of its drawn
// part. A disabled group writes nothing.
void write_item_constants(geometry_group& group, device_context& context, int first, int count);

class geometry_update_task final : public concurrent::dispatching_task {
public:
    geometry_update_task(scene& owner, device_context& context);

    void set_range(std::int32_t start, std::int32_t count);
    std::int32_t start() const { return m_start; }
    std::int32_t count() const { return m_count; }

protected:
    void execute() override;

private:
    scene* m_scene;
    device_context* m_context;
    std::int32_t m_start = 0;
    std::int32_t m_count = 0;
};

} // namespace vyre::graphics::rendering
