#include "engine/core/config_node_lexer.h"

#include <array>

namespace vyre {

std::size_t config_node_text::find_line_feed(std::size_t from) {
    return find(m_line_feed, "\n", from);
}

std::size_t config_node_text::find_comment_close(std::size_t from) {
    return find(m_comment_close, "*/", from);
}

std::size_t config_node_text::find(memo& found, std::string_view needle, std::size_t from) {
    // A hit remembered from an earlier search that began at or before `from` is still the
    // first one, as long as it lies at or after `from`; "none" stays "none".
    if (!found.known || from < found.from || found.at < from) {
        found.at = m_text.find(needle, from);
        found.from = from;
        found.known = true;
    }
    return found.at;
}

namespace {

using kind = config_token_kind;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

config_node_raw_token cut(config_node_text& text, kind k, std::size_t offset, std::size_t end) {
    return {k, text.text().substr(offset, end - offset)};
}

struct directive_rule {
    std::string_view keyword;
    kind token;
    bool needs_argument;
};

// In the order of trial.
constexpr std::array<directive_rule, 8> k_directives{{
    {"include", kind::include_directive, true},
    {"define", kind::define_directive, true},
    {"ifdef", kind::ifdef_directive, true},
    {"ifndef", kind::ifndef_directive, true},
    {"else", kind::else_directive, false},
    {"endif", kind::endif_directive, false},
    {"begindef", kind::begindef_directive, true},
    {"enddef", kind::enddef_directive, false},
}};

config_node_raw_token match_slash(config_node_text& text, std::size_t offset) {
    const std::string_view s = text.text();
    if (offset + 1 < s.size()) {
        if (s[offset + 1] == '*') {
            const std::size_t close = text.find_comment_close(offset + 2);
            if (close != std::string_view::npos) {
                return cut(text, kind::comment, offset, close + 2);
            }
        } else if (s[offset + 1] == '/') {
            const std::size_t line_feed = text.find_line_feed(offset + 2);
            const std::size_t end = line_feed == std::string_view::npos ? s.size() : line_feed + 1;
            return cut(text, kind::comment, offset, end);
        }
    }
    return cut(text, kind::other, offset, offset + 1);
}

config_node_raw_token match_hash(config_node_text& text, std::size_t offset) {
    const std::string_view s = text.text();
    std::size_t word = offset + 1;
    while (word < s.size() && is_blank(s[word])) {
        ++word;
    }
    for (const directive_rule& rule : k_directives) {
        if (s.substr(word).starts_with(rule.keyword)) {
            const std::size_t argument = word + rule.keyword.size();
            const std::size_t line_feed = text.find_line_feed(argument);
            if (line_feed != std::string_view::npos && (!rule.needs_argument || line_feed > argument)) {
                return cut(text, rule.token, offset, line_feed + 1);
            }
        }
    }
    if (s.substr(offset).starts_with("##")) {
        const std::size_t line_feed = text.find_line_feed(offset + 2);
        if (line_feed != std::string_view::npos) {
            return cut(text, kind::escaped_line, offset, line_feed + 1);
        }
    }
    return cut(text, kind::other, offset, offset + 1);
}

config_node_raw_token match_identifier(config_node_text& text, std::size_t offset) {
    const std::string_view s = text.text();
    std::size_t end = offset + 1;
    while (end < s.size() && (is_letter(s[end]) || is_digit(s[end]))) {
        ++end;
    }
    return cut(text, kind::identifier, offset, end);
}

kind single_byte_kind(char c) {
    switch (c) {
    case '(': return kind::open_parenthesis;
    case ')': return kind::close_parenthesis;
    case '{': return kind::open_brace;
    case '}': return kind::close_brace;
    case ',': return kind::comma;
    case '\r': return kind::carriage_return;
    case '\n': return kind::line_feed;
    case ' ':
    case '\t': return kind::blank;
    default: return kind::other;
    }
}

} // namespace

// Dispatches on the first byte: the kinds whose first bytes overlap are tried in their order
// inside one branch, so the first match is the same as trying every kind in turn.
config_node_raw_token config_node_lexer::match(config_node_text& text, std::size_t offset) const {
    const std::string_view s = text.text();
    const char first = s[offset];
    if (first == '/') {
        return match_slash(text, offset);
    }
    if (first == '#') {
        return match_hash(text, offset);
    }
    if (first == '"') {
        const bool triple = s.substr(offset).starts_with(R"(""")");
        return triple ? cut(text, kind::triple_quote, offset, offset + 3)
                      : cut(text, kind::quote, offset, offset + 1);
    }
    if (is_letter(first)) {
        return match_identifier(text, offset);
    }
    return cut(text, single_byte_kind(first), offset, offset + 1);
}

void config_node_lexer::advance(config_node_position& position, std::string_view token) {
    for (const char c : token) {
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if (c == '\t') {
            position.column = (position.column + 8) & ~std::uint64_t{7};
        } else {
            ++position.column;
        }
    }
}

} // namespace vyre
