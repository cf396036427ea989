#pragma once
#include "engine/core/output_stream.h"

namespace vyre {

// Wraps another stream without owning it: the creator keeps the inner stream alive.
class filter_output_stream : public output_stream {
public:
    explicit filter_output_stream(output_stream& inner) : m_inner(&inner) {}

    void write(const void* buffer, std::size_t size) override { m_inner->write(buffer, size); }
    void flush() override { m_inner->flush(); }
    std::shared_ptr<const exceptions::context> error_context() const override {
        return m_inner->error_context();
    }

protected:
    output_stream& inner() const { return *m_inner; }

private:
    output_stream* m_inner;
};

} // namespace vyre
