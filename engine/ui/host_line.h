#pragma once
// Lines of the host protocol: one command per input line, one reply per output line
// ("<code> <text>\n", flushed). Replies end in LF; commands may end in LF or CRLF.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace vyre::ui {

// Every line feed becomes "///"; carriage returns stay.
std::string escape_host_text(std::string_view text);

// Logs the reply and writes it; a failed write or flush raises any_error.
void send_host_line(std::ostream& out, int code, std::string_view text);

// One input line as the host sent it, without its LF.
struct host_line {
    std::string text;
    // The line was longer than max_host_line_length; its text is dropped.
    bool too_long = false;
};

// Long enough for any settings line a host writes, short enough that a host that never
// sends a line feed cannot make the program allocate without bound.
inline constexpr std::size_t max_host_line_length = 1 << 20;

// Reads one line and logs it as "in: <line>". The last line counts even without a final
// LF. Returns nothing at end of input.
std::optional<host_line> read_raw_host_line(std::istream& in);

// A command line: like read_raw_host_line, with one trailing CR removed.
std::optional<host_line> receive_host_line(std::istream& in);

// Bounds the memory a host can make the settings block take (the parsed document takes
// about as much again).
inline constexpr std::size_t max_settings_document_size = 16 << 20;

// Reads the lines after "settings_begin" up to "settings_end". Returns the document, or
// nothing for a broken block (another first word, an over-long line, end of input). A
// document that would grow past max_settings_document_size is refused too, and the rest
// of its block is read and dropped.
std::optional<std::string> read_settings_block(std::istream& in);

} // namespace vyre::ui
