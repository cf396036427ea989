#pragma once
// Shared by the config-node tests: a document parsed into a compact text, so that a table row
// can state a whole tree (or the error) in one string.
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/config_node.h"
#include "engine/core/config_node_parser.h"
#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"

namespace vyre::testing_support {

// One row of a document table: a document and the tree or error it gives.
struct document_case {
    const char* name;
    std::string document;
    std::string result; // the tree's dump, or "!" and the error text
};

inline void PrintTo(const document_case& row, std::ostream* out) { *out << row.name; }

// Leaves as key="value", blocks as key{...}, siblings separated by one blank.
inline std::string dump(const config_node& node) {
    std::string text;
    for (const config_node& child : node) {
        if (!text.empty()) text += ' ';
        text += child.name();
        if (child.begin() != child.end()) {
            text += '{' + dump(child) + '}';
        } else {
            text += "=\"" + child.value() + '"';
        }
    }
    return text;
}

inline std::shared_ptr<const source_file> file_named(const std::string& path) {
    return std::make_shared<source_file>(source_file{from_utf8(path)});
}

// The tree's dump, or "!" and the error's text.
inline std::string parse_to_text(const std::string& document, const std::string& path = "f") {
    try {
        config_node root;
        std::map<std::string, std::string> macros;
        config_node_parser::parse_root(root, document, file_named(path), macros);
        return dump(root);
    } catch (const exceptions::contextual_exception& error) {
        return std::string("!") + error.what();
    }
}

} // namespace vyre::testing_support
