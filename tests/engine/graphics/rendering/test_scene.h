#pragma once
// A draw-call scene assembled in code the way the scene builder assembles one from a scene
// file: greebles with a fixed seed on the quads of small carrier grids (gaps between the
// quads, so no two surfaces coincide), one group per grid, the random-colour table, a
// black asset texture, lights and one camera. Test-only.
#include <memory>
#include <vector>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/parameter_source.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/greeble_generator.h"
#include "engine/graphics/rendering/random_colour_textures.h"
#include "engine/graphics/rendering/vector_operations.h"

namespace vyre::scenestore {
class item;
}

namespace vyre::graphics {
class device;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {
class camera_collection;
class scene;
} // namespace vyre::graphics::rendering

namespace vyre::graphics::rendering::testing {

// The draw-call scene's usual parameters (those of the generated greeble scene).
greeble_parameters default_greeble_parameters();

// What a stage registers before it builds a scene: platform, ring size, the device and the
// task system of a fixed thread count. Construct it on the thread that renders.
class render_services {
public:
    render_services(device& owner, graphics::platform target, int thread_count, int ring_size);
    ~render_services();

    globals registry;
    symbol_table symbols;
    graphics::platform platform;
    constant_buffer_ring_size ring_size;
    std::unique_ptr<concurrency_tools> tools;
};

struct test_scene_options {
    // Greebles (quads) per group, in group order.
    std::vector<int> group_sizes = {6, 4};
    int capacity = 64;
    int light_count = 1;
    int shadow_map_size = 256;
    std::uint32_t seed = 5489;
    vector3 fog_colour{0.2f, 0.4f, 0.6f};
    float fog_begin = 12.0f;
    float fog_end = 30.0f;
    // Where the camera stands; it looks at the middle of the grids.
    vector3 camera_position{0.5f, 3.2f, 7.5f};
};

// A fog colour the test changes between frames.
class settable_colour final : public parameter_source<vector3> {
public:
    explicit settable_colour(vector3 value) : m_value(value) {}
    void set(vector3 value) { m_value = value; }

    void update(double) override {}
    bool sends_change_events() const override { return true; }
    observable<parameter_constant_value_changed>* value_changed_observable() override {
        return nullptr;
    }
    vector3 value() const override { return m_value; }
    vector3 value_at(float) const override { return m_value; }

private:
    vector3 m_value;
};

struct test_scene {
    test_scene();
    ~test_scene();
    test_scene(test_scene&&) noexcept;
    test_scene& operator=(test_scene&&) noexcept;

    random_colour_textures colours;
    std::shared_ptr<texture> asset;
    std::shared_ptr<scenestore::item> root;
    std::shared_ptr<settable_colour> fog_colour;
    std::shared_ptr<camera_collection> view;
    std::shared_ptr<scene> drawn;
};

// Builds, uploads and submits the scene; the device is idle afterwards. The camera sees the
// 160 x 120 picture of the lavapipe tests.
test_scene build_test_scene(device& owner, render_services& services,
                            const test_scene_options& options = {});

} // namespace vyre::graphics::rendering::testing
