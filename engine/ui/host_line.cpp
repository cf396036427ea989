#include "engine/ui/host_line.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <streambuf>

#include "engine/core/exceptions.h"
#include "engine/core/logger.h"

namespace vyre::ui {

std::string escape_host_text(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            escaped += "///";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void send_host_line(std::ostream& out, int code, std::string_view text) {
    const std::string line = std::to_string(code) + " " + escape_host_text(text);
    logging::log(line);
    out << line << '\n';
    out.flush();
    if (!out) {
        throw exceptions::any_error("Writing a reply to the host failed: " + line);
    }
}

std::optional<host_line> read_raw_host_line(std::istream& in) {
    std::streambuf* source = in.rdbuf();
    if (source == nullptr || !in.good()) {
        return std::nullopt;
    }
    host_line line;
    bool any = false;
    using traits = std::streambuf::traits_type;
    for (;;) {
        const auto c = source->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            in.setstate(std::ios::eofbit);
            if (!any) {
                return std::nullopt;
            }
            break;
        }
        any = true;
        if (traits::to_char_type(c) == '\n') {
            break;
        }
        if (line.too_long) {
            continue;
        }
        if (line.text.size() == max_host_line_length) {
            line.too_long = true;
            line.text.clear();
            line.text.shrink_to_fit();
            continue;
        }
        line.text += traits::to_char_type(c);
    }
    logging::log(line.too_long ? std::string("in: <over-long line dropped>") : "in: " + line.text);
    return line;
}

std::optional<host_line> receive_host_line(std::istream& in) {
    auto line = read_raw_host_line(in);
    if (line && !line->text.empty() && line->text.back() == '\r') {
        line->text.pop_back();
    }
    return line;
}

namespace {

std::string_view first_word(std::string_view line) {
    return line.substr(0, line.find(' '));
}

std::string_view after_first_blank(std::string_view line) {
    const auto blank = line.find(' ');
    return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

std::string without_line_ends(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// Reads the block's remaining lines up to the one that ends it, without keeping them, so
// that they are not taken for commands.
void drop_rest_of_block(std::istream& in) {
    while (auto line = read_raw_host_line(in)) {
        const std::string text = without_line_ends(std::move(line->text));
        const auto word = first_word(text);
        if (!word.empty() && word != "settings_more") {
            return;
        }
    }
}

} // namespace

std::optional<std::string> read_settings_block(std::istream& in) {
    std::string document;
    while (auto line = read_raw_host_line(in)) {
        if (line->too_long) {
            return std::nullopt;
        }
        const std::string text = without_line_ends(std::move(line->text));
        const auto word = first_word(text);
        if (word.empty()) {
            continue;
        }
        if (word == "settings_more") {
            const auto added = after_first_blank(text);
            if (document.size() + 2 + added.size() > max_settings_document_size) {
                drop_rest_of_block(in);
                return std::nullopt;
            }
            document += "\r\n";
            document += added;
        } else if (word == "settings_end") {
            return document;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace vyre::ui
