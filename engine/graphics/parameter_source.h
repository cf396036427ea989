#pragma once
// Where a shader parameter's value lives. A parameter shares its source and observes it;
// sources that never change have no observable. Sources hang in a tree of parameter nodes.
#include <memory>
#include <string>

#include "engine/core/basic_observable.h"
#include "engine/core/math_vector.h"

namespace vyre::graphics {

// The value of a source changed. Every sender sets the word to 0.
struct parameter_constant_value_changed {
    int value = 0;
};

class parameter_source_base;

// A node got a new source. Parameters that follow the node re-bind to it, and tell their
// own observers once more when `renotify` is set.
struct parameter_source_changed {
    bool renotify = false;
    std::shared_ptr<parameter_source_base> new_source;
};

class parameter_source_base {
public:
    parameter_source_base() = default;
    parameter_source_base(const parameter_source_base&) = delete;
    parameter_source_base& operator=(const parameter_source_base&) = delete;
    virtual ~parameter_source_base() = default;

    // Brings the value up to `time`; when it changed and the source sends change events,
    // notifies parameter_constant_value_changed {0}.
    virtual void update(double time) = 0;
    virtual bool sends_change_events() const = 0;
    // Null for a source whose value never changes.
    virtual observable<parameter_constant_value_changed>* value_changed_observable() = 0;

    bool is_constant() const { return !sends_change_events(); }
};

template <typename T>
class parameter_source : public parameter_source_base {
public:
    // Copies of the current value, and of the value at a time.
    virtual T value() const = 0;
    virtual T value_at(float time) const = 0;
};

// The source as one of value type T, sharing its ownership; empty for a null source or a
// source of another value type.
template <typename T>
std::shared_ptr<parameter_source<T>> parameter_source_cast(
    const std::shared_ptr<parameter_source_base>& source) {
    return std::dynamic_pointer_cast<parameter_source<T>>(source);
}

template <typename T>
class basic_parameter_source;

// A constant string. It claims to send change events, though it never sends one: nothing
// asks a string source whether it is constant.
template <>
class basic_parameter_source<std::string> final : public parameter_source<std::string> {
public:
    explicit basic_parameter_source(std::string value) : m_value(std::move(value)) {}

    void update(double) override {}
    bool sends_change_events() const override { return true; }
    observable<parameter_constant_value_changed>* value_changed_observable() override {
        return &m_changed;
    }
    std::string value() const override { return m_value; }
    std::string value_at(float) const override { return m_value; }

private:
    std::string m_value;
    basic_observable<parameter_constant_value_changed> m_changed;
};

std::shared_ptr<basic_parameter_source<std::string>> make_string_parameter_source(
    std::string value);

} // namespace vyre::graphics
