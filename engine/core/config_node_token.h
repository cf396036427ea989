#pragma once
// The tokens of the config-node language, as the lexer cuts them and the processor hands
// them to the parser.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/source_file.h"

namespace vyre {

// The numbers are part of the language's definition: keep them.
enum class config_token_kind : std::int32_t {
    none = 0,
    comment = 1,
    include_directive = 2,
    define_directive = 3,
    ifdef_directive = 4,
    ifndef_directive = 5,
    else_directive = 6,
    endif_directive = 7,
    begindef_directive = 8,
    enddef_directive = 9,
    triple_quote = 10,
    quote = 11,
    escaped_line = 12,
    identifier = 13,
    open_parenthesis = 14,
    close_parenthesis = 15,
    open_brace = 16,
    close_brace = 17,
    comma = 18,
    carriage_return = 19,
    line_feed = 20,
    blank = 21,
    other = 22,
};

// Line and column count from 1. Text that came from a macro has the position where the macro
// was used.
struct config_node_position {
    std::shared_ptr<const source_file> file;
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};

struct config_node_token {
    config_token_kind kind = config_token_kind::none;
    std::string text;
    config_node_position position;
};

} // namespace vyre
