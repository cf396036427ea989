#pragma once
// Cuts config-node text into tokens. The kinds are tried in the order of their numbers and
// the first that matches wins; there is no longest match.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/config_node_token.h"

namespace vyre {

// One text being cut, with where its next line feed and next "*/" lie. Both are found once
// and reused while the lexer moves forward: without them a text of many unterminated "/*"
// or '#' lines would be rescanned to its end at each one.
class config_node_text {
public:
    explicit config_node_text(std::string_view text) : m_text(text) {}

    std::string_view text() const { return m_text; }
    // Offsets of the next match at or after `from`, or npos.
    std::size_t find_line_feed(std::size_t from);
    std::size_t find_comment_close(std::size_t from);

private:
    struct memo {
        bool known = false;
        std::size_t from = 0;
        std::size_t at = 0;
    };
    std::size_t find(memo& found, std::string_view needle, std::size_t from);

    std::string_view m_text;
    memo m_line_feed;
    memo m_comment_close;
};

struct config_node_raw_token {
    config_token_kind kind;
    std::string_view text;
};

class config_node_lexer {
public:
    // The token that starts at `offset`, which must lie inside the text. Every byte is some
    // token, so this always matches.
    config_node_raw_token match(config_node_text& text, std::size_t offset) const;

    // Moves a position over the characters of a token read from a file. A tab goes to the
    // next multiple of 8 (from column 1 to 8, from 8 or 9 to 16).
    static void advance(config_node_position& position, std::string_view token);
};

} // namespace vyre
