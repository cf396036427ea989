#pragma once
// One link of a transformation chain: an item's own transformation, then (through `next`)
// its parent's chain up to the root. Children share their parent's links. The head link
// keeps the product of its whole chain for the last time asked.
#include <memory>

#include "engine/core/basic_observable.h"
#include "engine/core/observer.h"
#include "engine/core/observer_connection.h"
#include "engine/graphics/rendering/transformation.h"

namespace vyre::graphics::rendering {

// A link of the chain changed; `animated` is set when it now changes with time.
struct transformation_chain_modified {
    bool animated = false;
};

class chained_transformation : public basic_observable<transformation_chain_modified>,
                               private observer<transformation_state_changed> {
public:
    // Passes the transformation's own change reports on as chain changes.
    explicit chained_transformation(std::shared_ptr<rendering::transformation> transformation);

    // Multiplies the product of the whole chain at `time` into the accumulator: L_last x ...
    // x L_1, the head first. A head that is not user-driven answers from the cache when
    // the cache holds that time.
    void matrix_at(float time, matrix_accumulator& out);

    // The cache belongs to the head link; a change of the chain must drop it, or an update
    // at the cached time would return the old product.
    void set_cache(const math::matrix4& product, float time);
    void invalidate_cache() { m_cache_valid = false; }

    bool is_animated() const;
    bool is_identity() const;
    bool is_user_driven() const;

    const std::shared_ptr<rendering::transformation>& transformation() const {
        return m_transformation;
    }
    const std::shared_ptr<chained_transformation>& next() const { return m_next; }
    void set_next(std::shared_ptr<chained_transformation> next) { m_next = std::move(next); }

private:
    void on_notify(const transformation_state_changed& event) override;

    template <typename Test>
    bool any_link(Test test) const {
        for (const chained_transformation* link = this; link != nullptr; link = link->m_next.get()) {
            if (test(*link->m_transformation)) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<rendering::transformation> m_transformation;
    std::shared_ptr<chained_transformation> m_next;
    math::matrix4 m_cache = math::matrix4::identity();
    float m_cache_time = 0.0f;
    bool m_cache_valid = false;
    observer_connection m_state;
};

} // namespace vyre::graphics::rendering
