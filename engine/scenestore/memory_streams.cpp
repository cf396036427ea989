/*
 * Both streams pair a byte vector with a 64-bit position that seek sets unchecked; the bounds are
 * dealt with when data is next read, skipped or written. Size is the length of the vector,
 * wherever the position stands.
 */
#include "engine/scenestore/memory_streams.h"

#include <algorithm>
#include <cstring>

namespace vyre::scenestore {

memory_input_stream::memory_input_stream(std::vector<std::uint8_t> bytes, std::string name)
    : m_bytes(std::move(bytes)), m_context(std::make_shared<exceptions::string_context>(std::move(name))) {}

std::size_t memory_input_stream::read(void* buffer, std::size_t size) {
    // Also protects the unsigned subtraction below, which would wrap for a position past the end.
    if (m_position >= m_bytes.size()) {
        return 0;
    }
    // A request may be cut short: with 10 bytes and position 8, asking for 4 copies 2, and the
    // next read returns 0.
    const std::size_t count =
        std::min<std::uint64_t>(size, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

std::size_t memory_input_stream::skip(std::size_t count) {
    const std::uint64_t left = m_position >= m_bytes.size() ? 0 : m_bytes.size() - m_position;
    const std::size_t skipped = std::min<std::uint64_t>(count, left);
    m_position += skipped;
    return skipped;
}

std::shared_ptr<const exceptions::context> memory_input_stream::error_context() const {
    return m_context;
}

void memory_input_stream::seek(std::uint64_t position) { m_position = position; }

std::uint64_t memory_input_stream::tell() { return m_position; }

std::uint64_t memory_input_stream::size() { return m_bytes.size(); }

memory_output_stream::memory_output_stream(std::string name)
    : m_context(std::make_shared<exceptions::string_context>(std::move(name))) {}

void memory_output_stream::write(const void* buffer, std::size_t size) {
    // An empty write after a seek past the end neither fills the gap nor changes the size.
    if (size == 0) {
        return;
    }
    const std::uint64_t end = m_position + size;
    // Grows only when needed: with 16 bytes, 4 written at position 20 resize to 24 and leave zeros
    // at 16 to 19, while 4 written at position 4 keep the size at 16.
    if (end > m_bytes.size()) {
        m_bytes.resize(end, 0);
    }
    std::memcpy(m_bytes.data() + m_position, buffer, size);
    m_position = end;
}

std::shared_ptr<const exceptions::context> memory_output_stream::error_context() const {
    return m_context;
}

void memory_output_stream::seek(std::uint64_t position) { m_position = position; }

std::uint64_t memory_output_stream::tell() { return m_position; }

std::uint64_t memory_output_stream::size() { return m_bytes.size(); }

} // namespace vyre::scenestore
