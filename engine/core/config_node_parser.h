#pragma once
// Builds config-node trees from the processor's tokens: every entry is a key followed by a
// value or by a block in braces.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/config_node.h"
#include "engine/core/config_node_token.h"
#include "engine/core/source_file.h"

namespace vyre {

class config_node_processor;

class config_node_parser {
public:
    using macro_table = std::map<std::string, std::string>;

    // Block nesting the parser accepts: parsing and freeing a tree both recurse over it.
    static constexpr std::size_t max_block_depth = 256;

    // Replaces `root` with the document's tree; on an error `root` is left as it was.
    // `macros` seeds the macro table and receives its final content.
    static void parse_root(config_node& root, std::string_view text,
                           std::shared_ptr<const source_file> file, macro_table& macros);

private:
    struct item {
        config_token_kind kind = config_token_kind::none;
        std::string text;
        config_node_position position;
    };

    static void parse_block(config_node& node, config_node_processor& processor, bool nested,
                            std::size_t depth);
    static bool read_value(config_node_processor& processor, item& result);
    static void read_quoted(config_node_processor& processor, item& result);
};

} // namespace vyre
