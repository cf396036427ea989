#pragma once
// Typed shader parameters. A parameter reads its value from a shared source and follows an
// optional parameter node: when the node reports a new source, or the source's value
// changes, the parameter tells its own observers. The value is never cached.
#include <memory>

#include "engine/core/basic_observable.h"
#include "engine/core/math_vector.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/parameter_source.h"

namespace vyre::graphics {

class parameter_base {
public:
    parameter_base() = default;
    parameter_base(const parameter_base&) = default;
    parameter_base& operator=(const parameter_base&) = delete;
    virtual ~parameter_base() = default;

    // Brings the source up to `time`; does nothing without a source.
    virtual void update(double time) = 0;
    // A source of another value type leaves the parameter without one.
    virtual void set_source(std::shared_ptr<parameter_source_base> source) = 0;
    virtual observable<parameter_constant_value_changed>& value_changed_observable() = 0;
};

// One observer registration, remembered so it can be dropped or moved to another
// observable. The observer and the observable register each other by address, so neither
// may be copied while registered.
template <typename E>
class parameter_subscription {
public:
    parameter_subscription() = default;
    parameter_subscription(const parameter_subscription&) = delete;
    parameter_subscription& operator=(const parameter_subscription&) = delete;
    ~parameter_subscription() { reset(); }

    // Null drops the registration; the observable already recorded keeps it.
    void set(observer<E>& o, observable<E>* target) {
        if (target == nullptr) {
            reset();
            return;
        }
        if (target == m_observable && &o == m_observer) {
            return;
        }
        reset();
        target->add(o);
        m_observer = &o;
        m_observable = target;
    }

    void reset() {
        if (m_observable != nullptr) {
            m_observable->remove(*m_observer);
        }
        m_observer = nullptr;
        m_observable = nullptr;
    }

    observable<E>* target() const { return m_observable; }

private:
    observer<E>* m_observer = nullptr;
    observable<E>* m_observable = nullptr;
};

// What every parameter type shares: the followed node, the parameter's own observers and
// the two registrations. Node and value notifications arrive here.
class parameter_base_impl : public parameter_base,
                            public observer<parameter_source_changed>,
                            public observer<parameter_constant_value_changed> {
public:
    observable<parameter_constant_value_changed>& value_changed_observable() override {
        return m_changed;
    }
    const std::shared_ptr<parameter_node>& node() const { return m_node; }

    // A node reported a new source: re-bind, then notify again when asked to.
    void on_notify(const parameter_source_changed& event) override;
    // The source's value changed: pass it on.
    void on_notify(const parameter_constant_value_changed& event) override;

protected:
    parameter_base_impl() = default;
    // The copy registers itself; it copies none of the other's registrations.
    parameter_base_impl(const parameter_base_impl&) : parameter_base() {}
    ~parameter_base_impl() override = default;

    // Registers with the node (or with none) and keeps it.
    void follow_node(std::shared_ptr<parameter_node> node);
    // Registers for value changes of a source's observable, or drops the registration.
    void observe_value(observable<parameter_constant_value_changed>* source);
    void notify_changed() { m_changed.notify(parameter_constant_value_changed{0}); }

private:
    std::shared_ptr<parameter_node> m_node;
    basic_observable<parameter_constant_value_changed> m_changed;
    parameter_subscription<parameter_source_changed> m_node_subscription;
    parameter_subscription<parameter_constant_value_changed> m_value_subscription;
};

// For T in float, int, bool and vector<float, 3>. Copies share the source and follow the
// same node; a copy is told of changes independently of the original. Not assignable.
template <typename T>
class parameter final : public parameter_base_impl {
public:
    // A null node gives a parameter without a source.
    explicit parameter(std::shared_ptr<parameter_node> node = nullptr);
    parameter(const parameter& other);
    parameter& operator=(const parameter&) = delete;
    // Drops both registrations and the source, then notifies its observers once.
    ~parameter() override;

    void update(double time) override;
    void set_source(std::shared_ptr<parameter_source_base> source) override;

    bool has_source() const { return m_source != nullptr; }
    // May be null.
    const std::shared_ptr<parameter_source<T>>& source() const { return m_source; }
    // The source's current value; throws graphics_error without a source.
    T value() const;

private:
    void observe_source(std::shared_ptr<parameter_source<T>> source);
    void observe_value_of(const std::shared_ptr<parameter_source<T>>& source);

    std::shared_ptr<parameter_source<T>> m_source;
};

extern template class parameter<float>;
extern template class parameter<int>;
extern template class parameter<bool>;
extern template class parameter<math::vector<float, 3>>;

} // namespace vyre::graphics
