#pragma once
// Holders that bind a source to a typed value: the typed pointer evaluates, the untyped
// one is the source as it was given (cloned, written and identified). The two designate
// the same object unless the typed one is a float/double converting wrapper.
#include <memory>

#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/source_cast.h"

namespace vyre::scenestore {

template <typename T>
class animatable_value : public animatable_value_source_receiver {
public:
    // Never without a source: a new constant of T's zero value.
    animatable_value()
        : m_typed(std::make_shared<constant_value_source<T>>()), m_untyped(m_typed) {}

    // Both forms give the strong guarantee: a source that does not cast leaves the holder
    // as it was.
    void set_source(std::shared_ptr<animatable_value_source_base>&& source) override {
        auto typed = source_cast<T>(source);
        m_typed = std::move(typed);
        m_untyped = std::move(source);
    }
    void set_source(const std::shared_ptr<animatable_value_source_base>& source) override {
        auto typed = source_cast<T>(source);
        m_typed = std::move(typed);
        m_untyped = source;
    }

    T value(float time) const { return m_typed->value_at(time); }

    const std::shared_ptr<animatable_value_source<T>>& typed_source() const { return m_typed; }
    const std::shared_ptr<animatable_value_source_base>& source() const { return m_untyped; }

private:
    std::shared_ptr<animatable_value_source<T>> m_typed;
    std::shared_ptr<animatable_value_source_base> m_untyped;
};

// A value that is read once, at time 0 (names and other text parameters). It has no
// default source, so it also serves value types without a file form of their own.
template <typename T>
class constant_value : public animatable_value_source_receiver {
public:
    explicit constant_value(const std::shared_ptr<animatable_value_source_base>& source) {
        set_source(source);
    }

    void set_source(std::shared_ptr<animatable_value_source_base>&& source) override {
        auto typed = source_cast<T>(source);
        m_typed = std::move(typed);
        m_untyped = std::move(source);
    }
    void set_source(const std::shared_ptr<animatable_value_source_base>& source) override {
        auto typed = source_cast<T>(source);
        m_typed = std::move(typed);
        m_untyped = source;
    }

    T value() const { return m_typed->value_at(0.0f); }

    const std::shared_ptr<animatable_value_source<T>>& typed_source() const { return m_typed; }
    const std::shared_ptr<animatable_value_source_base>& source() const { return m_untyped; }

private:
    std::shared_ptr<animatable_value_source<T>> m_typed;
    std::shared_ptr<animatable_value_source_base> m_untyped;
};

} // namespace vyre::scenestore
