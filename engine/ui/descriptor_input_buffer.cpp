#include "engine/ui/descriptor_input_buffer.h"

#include <cerrno>
#include <unistd.h>

namespace vyre::ui {

descriptor_input_buffer::descriptor_input_buffer(int descriptor) : m_descriptor(descriptor) {
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

// A read error ends the input as the end of the stream does.
descriptor_input_buffer::int_type descriptor_input_buffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    ssize_t count;
    do {
        count = ::read(m_descriptor, m_buffer.data(), m_buffer.size());
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        return traits_type::eof();
    }
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + count);
    return traits_type::to_int_type(*gptr());
}

} // namespace vyre::ui
