#pragma once
// Casts from the untyped to the typed source interface. Only float and double convert
// into each other, through a wrapper made anew at each cast.
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

template <typename T>
std::shared_ptr<animatable_value_source<T>> source_cast(
    const std::shared_ptr<animatable_value_source_base>& source);

// A source of From seen as a source of To. It has no type id of its own: holders write the
// wrapped source, never the wrapper.
template <typename From, typename To>
class converting_value_source : public animatable_value_source<To> {
public:
    converting_value_source() = default;
    explicit converting_value_source(std::shared_ptr<animatable_value_source<From>> wrapped)
        : m_wrapped(std::move(wrapped)) {}

    const std::shared_ptr<animatable_value_source<From>>& wrapped() const { return m_wrapped; }

    std::unique_ptr<animatable_value_source_base> clone() const override {
        if (!m_wrapped) {
            return std::make_unique<converting_value_source>();
        }
        std::shared_ptr<animatable_value_source_base> copy = m_wrapped->clone();
        return std::make_unique<converting_value_source>(source_cast<From>(copy));
    }
    void read(iff_chunk_reader& chunk, read_context& context) override {
        if (m_wrapped) m_wrapped->read(chunk, context);
    }
    void write(iff_chunk_writer& chunk, write_context& context) const override {
        if (m_wrapped) m_wrapped->write(chunk, context);
    }
    bool is_constant() const override { return !m_wrapped || m_wrapped->is_constant(); }
    To value_at(float time) const override {
        return m_wrapped ? static_cast<To>(m_wrapped->value_at(time)) : To{};
    }

private:
    std::shared_ptr<animatable_value_source<From>> m_wrapped;
};

// The source as a source of T, converting float and double; null when it is not one, or
// when there is no source.
template <typename T>
std::shared_ptr<animatable_value_source<T>> try_source_cast(
    const std::shared_ptr<animatable_value_source_base>& source) {
    if (auto typed = std::dynamic_pointer_cast<animatable_value_source<T>>(source)) {
        return typed;
    }
    if constexpr (std::is_same_v<T, float>) {
        if (auto wide = std::dynamic_pointer_cast<animatable_value_source<double>>(source)) {
            return std::make_shared<converting_value_source<double, float>>(std::move(wide));
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto narrow = std::dynamic_pointer_cast<animatable_value_source<float>>(source)) {
            return std::make_shared<converting_value_source<float, double>>(std::move(narrow));
        }
    }
    return nullptr;
}

// As try_source_cast, but a source of another type, or none at all, raises
// incompatible_value_exception. File data can leave a holder's source missing, so the null
// case is an error like any other rather than a caller's fault.
template <typename T>
std::shared_ptr<animatable_value_source<T>> source_cast(
    const std::shared_ptr<animatable_value_source_base>& source) {
    if (!source) {
        throw incompatible_value_exception(typeid(T), "null value source");
    }
    auto typed = try_source_cast<T>(source);
    if (!typed) {
        const animatable_value_source_base& found = *source;
        throw incompatible_value_exception(typeid(T), typeid(found));
    }
    return typed;
}

} // namespace vyre::scenestore
