#include "engine/ui/descriptor_output_buffer.h"

#include <cerrno>
#include <unistd.h>

namespace vyre::ui {

descriptor_output_buffer::descriptor_output_buffer(int descriptor) : m_descriptor(descriptor) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

descriptor_output_buffer::~descriptor_output_buffer() {
    flush_buffer();
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

bool descriptor_output_buffer::flush_buffer() {
    const char* next = pbase();
    while (next < pptr()) {
        const ssize_t written = m_descriptor < 0 ? -1 : ::write(m_descriptor, next, pptr() - next);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
            return false;
        }
        next += written;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return true;
}

descriptor_output_buffer::int_type descriptor_output_buffer::overflow(int_type c) {
    if (!flush_buffer()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int descriptor_output_buffer::sync() { return flush_buffer() ? 0 : -1; }

} // namespace vyre::ui
