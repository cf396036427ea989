#pragma once
// An input stream buffer over a file descriptor it does not own: the host's standard
// input. Its own buffer tells the host link whether a command is already waiting, so the
// link can wait for input and for the watched host at once.
#include <array>
#include <streambuf>

namespace vyre::ui {

class descriptor_input_buffer : public std::streambuf {
public:
    explicit descriptor_input_buffer(int descriptor);

    int descriptor() const { return m_descriptor; }

protected:
    int_type underflow() override;

private:
    int m_descriptor;
    std::array<char, 4096> m_buffer;
};

} // namespace vyre::ui
