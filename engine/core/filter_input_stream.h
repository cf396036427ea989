#pragma once
#include "engine/core/input_stream.h"

namespace vyre {

// Wraps another stream without owning it: the creator keeps the inner stream alive.
class filter_input_stream : public input_stream {
public:
    explicit filter_input_stream(input_stream& inner) : m_inner(&inner) {}

    std::size_t read(void* buffer, std::size_t size) override { return m_inner->read(buffer, size); }
    std::size_t skip(std::size_t count) override { return m_inner->skip(count); }
    std::shared_ptr<const exceptions::context> error_context() const override {
        return m_inner->error_context();
    }

protected:
    input_stream& inner() const { return *m_inner; }

private:
    input_stream* m_inner;
};

} // namespace vyre
