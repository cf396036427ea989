/*
 * Ignores the time and both context arguments: reading and writing pass the one stored value
 * through the value codec, and a clone is a new source built from it.
 */
#pragma once
// One value that holds at every time.
#include <memory>
#include <type_traits>

#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/value_codec.h"

namespace vyre::scenestore {

template <typename T>
class constant_value_source : public animatable_value_source<T> {
public:
    // The braces value-initialize, so a float starts at zero and not at an indeterminate value.
    constant_value_source() : m_value{} {}
    explicit constant_value_source(T value) : m_value(std::move(value)) {}

    const T& value() const { return m_value; }

    std::unique_ptr<animatable_value_source_base> clone() const override {
        return std::make_unique<constant_value_source>(m_value);
    }
    void read(iff_chunk_reader& chunk, read_context&) override {
        // Decoding into a local keeps the old value when read_value throws.
        T value{};
        read_value(chunk, value);
        m_value = std::move(value);
    }
    void write(iff_chunk_writer& chunk, write_context&) const override {
        write_value(chunk, m_value);
    }
    bool is_constant() const override { return true; }
    T value_at(float) const override { return m_value; }

private:
    T m_value;
};

} // namespace vyre::scenestore
