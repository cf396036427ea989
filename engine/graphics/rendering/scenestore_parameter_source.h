#pragma once
// A scene-store value source read as a graphics parameter source. The value is kept for
// the last time it was brought up to; observers hear of every change that is seen.
#include <limits>
#include <memory>
#include <string>

#include "engine/core/basic_observable.h"
#include "engine/core/math_vector.h"
#include "engine/graphics/parameter_source.h"
#include "engine/scenestore/animatable_value.h"

namespace vyre::graphics::rendering {

// For T in float, int, bool, vector<float, 2..4>, vector<int, 2..4> and std::string. Main
// thread only: evaluating may fill a source's decoding cache.
template <typename T>
class scenestore_parameter_source final : public parameter_source<T> {
public:
    // Binds the source (a float parameter also takes a double source); one that does not
    // fit raises scenestore::incompatible_value_exception. A constant is read at once.
    explicit scenestore_parameter_source(
        const std::shared_ptr<scenestore::animatable_value_source_base>& source);

    // Stores the value at `time` and notifies when it differs from the stored one.
    void update(double time) override;
    bool sends_change_events() const override;
    // Null for a constant source, which never notifies.
    observable<parameter_constant_value_changed>* value_changed_observable() override;

    T value() const override { return m_value; }
    // The value at `time`, not stored; observers are told when it differs from the stored
    // value. The stored value itself at the time of the last update.
    T value_at(float time) const override;

    const scenestore::animatable_value<T>& animatable_value() const { return m_source; }

private:
    scenestore::animatable_value<T> m_source;
    T m_value{};
    float m_last_time = std::numeric_limits<float>::lowest();
    bool m_constant;
    mutable basic_observable<parameter_constant_value_changed> m_changed;
};

extern template class scenestore_parameter_source<float>;
extern template class scenestore_parameter_source<int>;
extern template class scenestore_parameter_source<bool>;
extern template class scenestore_parameter_source<math::vector<float, 2>>;
extern template class scenestore_parameter_source<math::vector<float, 3>>;
extern template class scenestore_parameter_source<math::vector<float, 4>>;
extern template class scenestore_parameter_source<math::vector<int, 2>>;
extern template class scenestore_parameter_source<math::vector<int, 3>>;
extern template class scenestore_parameter_source<math::vector<int, 4>>;
extern template class scenestore_parameter_source<std::string>;

} // namespace vyre::graphics::rendering
