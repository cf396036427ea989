#pragma once
// Between the lexer and the parser: keeps the stack of inputs (the document, included files,
// macro texts), executes the directives, expands macros and hands every other token, with
// its start position, to the parser.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/config_node_lexer.h"
#include "engine/core/config_node_token.h"

namespace vyre {

class config_node_processor {
public:
    using macro_table = std::map<std::string, std::string>;

    // Bounds that turn include cycles, self-containing macros and deep nesting into errors
    // instead of endless recursion.
    static constexpr std::size_t max_include_depth = 64;
    static constexpr std::size_t max_macro_inputs = 256;
    static constexpr std::size_t max_expansion_depth = 256;
    static constexpr std::size_t max_conditional_nesting = 256;
    // Eager definitions can double a text with every line; this caps what macros may produce
    // for one document.
    static constexpr std::size_t max_expanded_bytes = std::size_t{4} << 20;

    explicit config_node_processor(std::shared_ptr<const config_node_lexer> lexer);

    // The next token into current(); false at the end of all input.
    bool next_token();
    const config_node_token& current() const { return m_current; }
    // One token that the next next_token() returns again.
    void push_back(const config_node_token& token);
    // Carriage returns are removed; an empty text is not pushed.
    void push_input(std::string_view text, const config_node_position& position, bool is_macro);

    macro_table& macros() { return m_macros; }

    // At the position just past the last token lexed.
    [[noreturn]] void raise(const std::string& message) const;
    [[noreturn]] void raise(const std::string& message, const config_node_position& position) const;

private:
    struct input_file;
    struct directive_scope {
        config_token_kind kind;
        config_node_position position;
        std::string text;
        bool active;
    };

    const config_node_lexer& lexer() const;
    bool read_raw();
    void drop_exhausted_inputs();
    const std::string* macro_for(const std::string& name) const;
    void push_macro(const std::string& text);
    void count_expanded(std::size_t bytes);

    void on_include();
    void on_define();
    void on_conditional();
    void on_else();
    void on_endif();
    void on_begindef();

    void open_include(const std::string& path);
    void expand(std::string_view text, std::string& out, std::size_t depth = 0);
    void skip_conditional(std::size_t depth = 0);
    bool all_scopes_active() const;

    std::shared_ptr<const config_node_lexer> m_lexer;
    std::deque<std::shared_ptr<input_file>> m_inputs;
    config_node_token m_current;
    config_node_token m_raw;
    config_node_position m_last_lexed;
    macro_table m_macros;
    std::vector<std::shared_ptr<directive_scope>> m_scopes;
    std::optional<config_node_token> m_pending;
    std::size_t m_expanded_bytes = 0;
};

} // namespace vyre
