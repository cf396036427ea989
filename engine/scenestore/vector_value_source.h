/*
 * Combines N independently animated scalars into one vector value by evaluating each at the same
 * time. In a file the components are N complete chunks inside the vector's own chunk, in index
 * order and without a count, so reading and writing must walk the array the same way. Components
 * may mix source classes, for example a constant x beside a sampled y. Once all of them are
 * constant, simplify() can replace the whole by a single constant.
 */
#pragma once
// A vector whose components are animated separately: one scalar source per component.
#include <array>
#include <cstddef>
#include <memory>

#include "engine/core/math_vector.h"
#include "engine/scenestore/animatable_value.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/value_source_io.h"

namespace vyre::scenestore {

template <typename T, std::size_t N>
class vector_value_source : public animatable_value_source<math::vector<T, N>> {
public:
    using value_type = math::vector<T, N>;

    std::array<animatable_value<T>, N>& components() { return m_components; }
    const std::array<animatable_value<T>, N>& components() const { return m_components; }

    std::unique_ptr<animatable_value_source_base> clone() const override {
        auto copy = std::make_unique<vector_value_source>();
        for (std::size_t i = 0; i < N; ++i) {
            // The component sources are cloned too, not shared, so giving the copy's component
            // other data leaves the original alone. Needs a source in every component.
            copy->m_components[i].set_source(
                std::shared_ptr<animatable_value_source_base>(m_components[i].source()->clone()));
        }
        return copy;
    }

    // Each component chunk is read as a source first and cast afterwards.
    void read(iff_chunk_reader& chunk, read_context& context) override {
        // Takes exactly N chunks. An error part way leaves the earlier components already
        // replaced.
        for (animatable_value<T>& component : m_components) {
            component.set_source(read_animatable_value_source(chunk, context));
        }
    }

    void write(iff_chunk_writer& chunk, write_context& context) const override {
        for (const animatable_value<T>& component : m_components) {
            write_animatable_value_source(chunk, component.source(), context);
        }
    }

    bool is_constant() const override {
        for (const animatable_value<T>& component : m_components) {
            if (!component.typed_source()->is_constant()) {
                return false;
            }
        }
        return true;
    }

    std::shared_ptr<animatable_value_source_base> simplify(
        const std::shared_ptr<animatable_value_source_base>& self) const override {
        if (!is_constant()) {
            return self;
        }
        // With all components constant any time gives the same value, so 0 will do. Three
        // constants 1, 2 and 3 become one constant (1, 2, 3).
        return std::make_shared<constant_value_source<value_type>>(this->value_at(0.0f));
    }

    value_type value_at(float time) const override {
        value_type value{};
        for (std::size_t i = 0; i < N; ++i) {
            value[i] = m_components[i].value(time);
        }
        return value;
    }

private:
    std::array<animatable_value<T>, N> m_components;
};

} // namespace vyre::scenestore
