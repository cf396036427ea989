#pragma once
// An output stream buffer over a file descriptor: the host protocol's own copy of the
// original standard output. A failed write makes the stream fail; it never raises a signal
// as long as SIGPIPE is ignored.
#include <array>
#include <streambuf>

namespace vyre::ui {

class descriptor_output_buffer : public std::streambuf {
public:
    explicit descriptor_output_buffer(int descriptor);
    ~descriptor_output_buffer() override;
    descriptor_output_buffer(const descriptor_output_buffer&) = delete;
    descriptor_output_buffer& operator=(const descriptor_output_buffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flush_buffer();

    int m_descriptor;
    std::array<char, 4096> m_buffer;
};

} // namespace vyre::ui
