/*
 * Adapts a scene-store value to a graphics parameter by evaluating it on demand and comparing the
 * result with the stored one. A constant source is evaluated in the constructor, after which
 * update does nothing and value_at returns the stored value. For an animated one, update moves the
 * stored value and its time forward, while value_at evaluates any other time without storing it;
 * both report a difference through the same observable.
 */
#include "engine/graphics/rendering/scenestore_parameter_source.h"

#include <cmath>
#include <cstddef>

namespace vyre::graphics::rendering {
namespace {

// A change to or from NaN is no change: NaN compares unordered with everything.
bool differs(float a, float b) { return std::islessgreater(a, b); }
bool differs(int a, int b) { return a != b; }
bool differs(bool a, bool b) { return a != b; }
bool differs(const std::string& a, const std::string& b) { return a != b; }

// Stops at the first differing component: {1, 2, 3} against {1, 5, 3} returns true at index 1.
template <typename C, std::size_t N>
bool differs(const math::vector<C, N>& a, const math::vector<C, N>& b) {
    for (std::size_t i = 0; i < N; ++i) {
        if (differs(a[i], b[i])) {
            return true;
        }
    }
    return false;
}

} // namespace

template <typename T>
scenestore_parameter_source<T>::scenestore_parameter_source(
    const std::shared_ptr<scenestore::animatable_value_source_base>& source) {
    m_source.set_source(source);
    m_constant = m_source.typed_source()->is_constant();
    if (m_constant) {
        m_value = m_source.value(0.0f);
    }
}

template <typename T>
void scenestore_parameter_source<T>::update(double time) {
    if (m_constant) {
        return;
    }
    // Converted once, so that value_at at the same float time finds it.
    m_last_time = static_cast<float>(time);
    T value = m_source.value(m_last_time);
    const bool changed = differs(value, m_value);
    m_value = std::move(value);
    // The new value is already stored here, so an observer that calls value() back reads it and
    // not the old one.
    if (changed) {
        m_changed.notify(parameter_constant_value_changed{0});
    }
}

template <typename T>
bool scenestore_parameter_source<T>::sends_change_events() const {
    return !m_source.typed_source()->is_constant();
}

template <typename T>
observable<parameter_constant_value_changed>*
scenestore_parameter_source<T>::value_changed_observable() {
    return m_constant ? nullptr : &m_changed;
}

template <typename T>
T scenestore_parameter_source<T>::value_at(float time) const {
    if (m_constant || time == m_last_time) {
        return m_value;
    }
    T value = m_source.value(time);
    // Nothing is stored, so with 1 stored for time 2 and 5 at time 3, each value_at(3) evaluates
    // again and notifies again.
    if (differs(value, m_value)) {
        m_changed.notify(parameter_constant_value_changed{0});
    }
    return value;
}

// The header declares these instantiations extern and the member bodies are only here, so a new T
// needs a line in both places to link.
template class scenestore_parameter_source<float>;
template class scenestore_parameter_source<int>;
template class scenestore_parameter_source<bool>;
template class scenestore_parameter_source<math::vector<float, 2>>;
template class scenestore_parameter_source<math::vector<float, 3>>;
template class scenestore_parameter_source<math::vector<float, 4>>;
template class scenestore_parameter_source<math::vector<int, 2>>;
template class scenestore_parameter_source<math::vector<int, 3>>;
template class scenestore_parameter_source<math::vector<int, 4>>;
template class scenestore_parameter_source<std::string>;

} // namespace vyre::graphics::rendering
