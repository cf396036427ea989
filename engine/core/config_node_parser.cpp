#include "engine/core/config_node_parser.h"

#include "engine/core/config_node_lexer.h"
#include "engine/core/config_node_processor.h"

namespace vyre {

using kind = config_token_kind;

namespace {

bool is_separator(kind k) {
    return k == kind::comment || k == kind::line_feed || k == kind::blank;
}

bool is_brace(kind k) { return k == kind::open_brace || k == kind::close_brace; }

} // namespace

void config_node_parser::parse_root(config_node& root, std::string_view text,
                                    std::shared_ptr<const source_file> file, macro_table& macros) {
    config_node parsed({}, {}, file, 1);
    if (!text.empty()) {
        config_node_processor processor(std::make_shared<config_node_lexer>());
        processor.macros() = macros;
        processor.push_input(text, {file, 1, 1}, false);
        parse_block(parsed, processor, false, 0);
        macros = std::move(processor.macros());
    }
    root = std::move(parsed);
}

void config_node_parser::parse_block(config_node& node, config_node_processor& processor,
                                     bool nested, std::size_t depth) {
    if (depth > max_block_depth) processor.raise("blocks nested too deeply");
    item key;
    while (read_value(processor, key)) {
        if (key.kind == kind::open_brace) {
            processor.raise("start of block { where key was expected", key.position);
        }
        if (key.kind == kind::close_brace) {
            if (nested) return;
            processor.raise("unexpected end of block }", key.position);
        }
        item value;
        if (!read_value(processor, value)) {
            processor.raise("unexpected end of file after key \"" + key.text + "\"", key.position);
        }
        const bool block = value.kind == kind::open_brace;
        config_node& child = node.m_children.emplace_back(
            config_node(std::move(key.text), block ? std::string() : std::move(value.text),
                        key.position.file, key.position.line));
        if (block) parse_block(child, processor, true, depth + 1);
    }
    if (nested) {
        processor.raise(node.m_name.empty() ? std::string("missing end of block }")
                                            : "missing end of block } in \"" + node.m_name + "\"");
    }
}

// One item: a quoted text, or a run of tokens without a separator between them.
bool config_node_parser::read_value(config_node_processor& processor, item& result) {
    do {
        if (!processor.next_token()) return false;
    } while (is_separator(processor.current().kind));
    const config_node_token& first = processor.current();
    result.kind = first.kind;
    result.position = first.position;
    result.text.clear();
    if (first.kind == kind::quote || first.kind == kind::triple_quote) {
        read_quoted(processor, result);
        return true;
    }
    result.text = first.text;
    while (processor.next_token()) {
        const config_node_token& token = processor.current();
        if (is_separator(token.kind)) break;
        if (is_brace(token.kind)) {
            processor.push_back(token);
            break;
        }
        result.text += token.text;
        result.kind = kind::identifier;
    }
    return true;
}

// Everything up to the matching quote, verbatim. A line break right after an opening """ is
// not part of the text.
void config_node_parser::read_quoted(config_node_processor& processor, item& result) {
    const kind quote = result.kind;
    result.kind = kind::identifier;
    bool at_start = quote == kind::triple_quote;
    bool after_return = false;
    for (;;) {
        if (!processor.next_token()) processor.raise("unmatched quotes", result.position);
        const config_node_token& token = processor.current();
        if (token.kind == quote) return;
        if (at_start && !after_return && token.kind == kind::carriage_return) {
            after_return = true;
            continue;
        }
        const bool dropped = at_start && token.kind == kind::line_feed;
        at_start = false;
        if (!dropped) result.text += token.text;
    }
}

} // namespace vyre
