#pragma once
#include <vector>

#include "engine/core/archive_scramble.h"
#include "engine/core/filter_output_stream.h"

namespace vyre::tools {

// Scrambles the bytes written through it, as the archive stores them.
class scrambling_output_stream : public filter_output_stream {
public:
    using filter_output_stream::filter_output_stream;

    void write(const void* buffer, std::size_t size) override {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        m_scratch.assign(bytes, bytes + size);
        scramble(m_scratch.data(), m_scratch.size());
        inner().write(m_scratch.data(), m_scratch.size());
    }

private:
    std::vector<unsigned char> m_scratch;
};

} // namespace vyre::tools
