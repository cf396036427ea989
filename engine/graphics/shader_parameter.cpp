#include "engine/graphics/shader_parameter.h"

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

void parameter_base_impl::on_notify(const parameter_source_changed& event) {
    const bool renotify = event.renotify;
    set_source(event.new_source);
    if (renotify) {
        notify_changed();
    }
}

void parameter_base_impl::on_notify(const parameter_constant_value_changed& event) {
    m_changed.notify(event);
}

void parameter_base_impl::follow_node(std::shared_ptr<parameter_node> node) {
    m_node_subscription.set(*this, node.get());
    m_node = std::move(node);
}

void parameter_base_impl::observe_value(observable<parameter_constant_value_changed>* source) {
    m_value_subscription.set(*this, source);
}

template <typename T>
parameter<T>::parameter(std::shared_ptr<parameter_node> node) {
    if (!node) {
        return;
    }
    m_source = parameter_source_cast<T>(node->source());
    observe_value_of(m_source);
    follow_node(std::move(node));
}

template <typename T>
parameter<T>::parameter(const parameter& other)
    : parameter_base_impl(other), m_source(other.m_source) {
    observe_value_of(m_source);
    follow_node(other.node());
}

template <typename T>
parameter<T>::~parameter() {
    // Unlike set_source, destruction notifies even a parameter that never had a source.
    follow_node(nullptr);
    observe_value(nullptr);
    m_source.reset();
    notify_changed();
}

template <typename T>
void parameter<T>::update(double time) {
    if (m_source) {
        m_source->update(time);
    }
}

template <typename T>
void parameter<T>::set_source(std::shared_ptr<parameter_source_base> source) {
    observe_source(parameter_source_cast<T>(source));
}

template <typename T>
T parameter<T>::value() const {
    if (!m_source) {
        throw VYRE_GRAPHICS_ERROR("has_source()", "parameter has no source to read");
    }
    return m_source->value();
}

template <typename T>
void parameter<T>::observe_source(std::shared_ptr<parameter_source<T>> source) {
    if (source == m_source) {
        return;
    }
    observe_value_of(source);
    m_source = std::move(source);
    notify_changed();
}

template <typename T>
void parameter<T>::observe_value_of(const std::shared_ptr<parameter_source<T>>& source) {
    observe_value(source ? source->value_changed_observable() : nullptr);
}

template class parameter<float>;
template class parameter<int>;
template class parameter<bool>;
template class parameter<math::vector<float, 3>>;

} // namespace vyre::graphics
