#pragma once
// The pose of an item from its transformation chain at the frame time. The product is
// computed once for a static chain, once per time for an animated one and on every update
// for a user-driven one; a change reported by any link of the chain forces a recompute.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/basic_observable.h"
#include "engine/core/observer_connection.h"
#include "engine/graphics/rendering/chained_transformation.h"
#include "engine/graphics/rendering/coordinate_frame.h"

namespace vyre::graphics::rendering {

// Main thread only. Observers register by address, so a frame never moves.
class coordinate_frame_from_transformation final : public observable_coordinate_frame {
public:
    // `name` goes into messages; `base_matrix` is the pose of an all-identity chain.
    coordinate_frame_from_transformation(std::string name,
                                         std::shared_ptr<chained_transformation> chain,
                                         const math::matrix4& base_matrix);

    // Brings the pose up to `time` and tells the observers when it recomputed.
    void update(float time);
    // Hangs the frame under its parent: the head link's next becomes the parent's chain.
    void set_parent(const coordinate_frame_from_transformation& parent);

    const math::matrix4& local_to_world() const override { return m_local_to_world; }
    // Inverted when first asked after a recompute. Throws graphics_error naming the frame
    // for a singular pose.
    const math::matrix4& world_to_local() const override;
    observable<coordinate_frame_changed>& changed_observable() override { return m_changed; }

    const std::string& name() const { return m_name; }
    const std::shared_ptr<chained_transformation>& chain() const { return m_chain; }

private:
    class transformation_chain_observer : public observer<transformation_chain_modified> {
    public:
        explicit transformation_chain_observer(coordinate_frame_from_transformation& frame)
            : m_frame(frame) {}
        void on_notify(const transformation_chain_modified& event) override;

    private:
        coordinate_frame_from_transformation& m_frame;
    };

    void observe_chain();
    void read_chain_flags();

    std::string m_name;
    std::shared_ptr<chained_transformation> m_chain;
    math::matrix4 m_base_matrix;
    math::matrix4 m_local_to_world;
    mutable math::matrix4 m_world_to_local = math::matrix4::identity();
    float m_last_time = 0.0f;
    bool m_computed = false;
    mutable bool m_inverse_valid = false;
    bool m_animated = true;
    bool m_identity = false;
    bool m_user_driven = true;
    transformation_chain_observer m_chain_observer{*this};
    std::vector<observer_connection> m_connections;
    basic_observable<coordinate_frame_changed> m_changed;
};

} // namespace vyre::graphics::rendering
