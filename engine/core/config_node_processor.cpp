#include "engine/core/config_node_processor.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

#include "engine/core/exceptions.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/format.h"
#include "engine/core/utf8.h"

namespace vyre {

using kind = config_token_kind;

struct config_node_processor::input_file {
    input_file(std::string content, const config_node_position& start, bool macro)
        : text(std::move(content)), scan(text), position(start), is_macro(macro) {}
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    bool exhausted() const { return cursor >= text.size(); }

    const std::string text;
    config_node_text scan; // views `text`
    std::size_t cursor = 0;
    config_node_position position;
    const bool is_macro;
};

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_identifier_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

// Reads the arguments of one directive's text.
class directive_reader {
public:
    explicit directive_reader(std::string_view text) : m_text(text) {}

    // '#', optional white space and the keyword.
    bool keyword(std::string_view word) {
        if (!take("#")) return false;
        skip_space();
        return take(word);
    }
    bool take(std::string_view word) {
        if (!m_text.substr(m_at).starts_with(word)) return false;
        m_at += word.size();
        return true;
    }
    std::size_t skip_space() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && is_space(m_text[m_at])) ++m_at;
        return m_at - start;
    }
    std::string_view identifier() {
        const std::size_t start = m_at;
        if (m_at < m_text.size() && is_identifier_start(m_text[m_at])) {
            ++m_at;
            while (m_at < m_text.size() && is_identifier_char(m_text[m_at])) ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }
    std::string_view until(char stop) {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != stop) ++m_at;
        return m_text.substr(start, m_at - start);
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// `#ifdef NAME`, `#ifndef NAME`, `#begindef NAME`: the name, or empty when malformed. The
// rest of the line is ignored, so a trailing comment does no harm.
std::string_view directive_name(std::string_view text, std::string_view word) {
    directive_reader reader(text);
    if (!reader.keyword(word) || reader.skip_space() == 0) return {};
    return reader.identifier();
}

} // namespace

config_node_processor::config_node_processor(std::shared_ptr<const config_node_lexer> lexer)
    : m_lexer(std::move(lexer)) {}

bool config_node_processor::next_token() {
    if (m_pending) {
        m_current = std::move(*m_pending);
        m_pending.reset();
        return true;
    }
    // Directives and macro uses produce no token of their own: loop to the next one.
    for (;;) {
        // Exhausted inputs go first, so that the token after an include or a macro takes
        // its position from the input it really comes from.
        drop_exhausted_inputs();
        if (m_inputs.empty()) return false;
        if (!m_inputs.back()->is_macro) m_current.position = m_inputs.back()->position;
        read_raw();
        switch (m_raw.kind) {
        case kind::include_directive: on_include(); continue;
        case kind::define_directive: on_define(); continue;
        case kind::ifdef_directive:
        case kind::ifndef_directive: on_conditional(); continue;
        case kind::else_directive: on_else(); continue;
        case kind::endif_directive: on_endif(); continue;
        case kind::begindef_directive: on_begindef(); continue;
        case kind::enddef_directive: raise("lone #enddef directive");
        case kind::escaped_line:
            m_current.kind = kind::escaped_line;
            m_current.text = m_raw.text.substr(1);
            return true;
        case kind::identifier:
            if (const std::string* replacement = macro_for(m_raw.text)) {
                push_macro(*replacement);
                continue;
            }
            break;
        default: break;
        }
        m_current.kind = m_raw.kind;
        m_current.text = m_raw.text;
        return true;
    }
}

void config_node_processor::push_back(const config_node_token& token) {
    if (m_pending) raise("config node internal parsing error: only one pending token is supported");
    m_pending = token;
}

void config_node_processor::push_input(std::string_view text, const config_node_position& position,
                                       bool is_macro) {
    std::string content;
    content.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(content),
                 [](char c) { return c != '\r'; });
    if (content.empty()) return;
    m_inputs.push_back(std::make_shared<input_file>(std::move(content), position, is_macro));
}

void config_node_processor::raise(const std::string& message) const {
    raise(message, m_last_lexed);
}

void config_node_processor::raise(const std::string& message,
                                  const config_node_position& position) const {
    if (!position.file) throw exceptions::any_error("config node error:\n" + message);
    throw exceptions::any_error(format_message("%1% line %2% column %3%:\n%4%",
                                               to_utf8(position.file->path), position.line,
                                               position.column, message));
}

// One raw token from the top input into m_raw, with its start position; false when all
// input is read.
bool config_node_processor::read_raw() {
    drop_exhausted_inputs();
    if (m_inputs.empty()) return false;
    input_file& top = *m_inputs.back();
    const config_node_raw_token token = lexer().match(top.scan, top.cursor);
    if (token.text.empty()) raise("config node internal parsing error: empty parse");
    m_raw.kind = token.kind;
    m_raw.text = token.text;
    m_raw.position = top.position;
    top.cursor += token.text.size();
    if (!top.is_macro) config_node_lexer::advance(top.position, token.text);
    m_last_lexed = top.position;
    return true;
}

const config_node_lexer& config_node_processor::lexer() const {
    if (!m_lexer) raise("config node internal parsing error: missing lexer");
    return *m_lexer;
}

void config_node_processor::drop_exhausted_inputs() {
    while (!m_inputs.empty() && m_inputs.back()->exhausted()) m_inputs.pop_back();
}

// The replacement of an identifier, or null when it is no macro or stands for itself.
const std::string* config_node_processor::macro_for(const std::string& name) const {
    const auto found = m_macros.find(name);
    if (found == m_macros.end() || found->second == name) return nullptr;
    return &found->second;
}

void config_node_processor::push_macro(const std::string& text) {
    const auto macro_inputs = std::count_if(m_inputs.begin(), m_inputs.end(),
                                            [](const auto& input) { return input->is_macro; });
    if (static_cast<std::size_t>(macro_inputs) >= max_macro_inputs) {
        raise("macro expansion nested too deeply");
    }
    count_expanded(text.size());
    push_input(text, m_current.position, true);
}

void config_node_processor::count_expanded(std::size_t bytes) {
    m_expanded_bytes += bytes;
    if (m_expanded_bytes > max_expanded_bytes) raise("macro expansion too large");
}

void config_node_processor::on_include() {
    directive_reader reader(m_raw.text);
    std::string_view path;
    if (reader.keyword("include")) {
        reader.skip_space();
        if (reader.take("\"")) {
            path = reader.until('"');
            if (!reader.take("\"")) path = {};
        }
    }
    if (path.empty()) raise("malformed #include directive: " + m_raw.text);
    std::string expanded;
    expand(path, expanded);
    open_include(expanded);
}

void config_node_processor::on_define() {
    directive_reader reader(m_raw.text);
    std::string_view name;
    if (reader.keyword("define") && reader.skip_space() > 0) name = reader.identifier();
    if (name.empty()) raise("malformed #define directive: " + m_raw.text);
    reader.skip_space();
    const std::string_view text = reader.until('\n');
    std::string replacement;
    expand(text, replacement);
    m_macros[std::string(name)] = std::move(replacement);
}

void config_node_processor::on_conditional() {
    const bool ifdef = m_raw.kind == kind::ifdef_directive;
    const std::string_view name = directive_name(m_raw.text, ifdef ? "ifdef" : "ifndef");
    if (name.empty()) raise("malformed conditional directive: " + m_raw.text);
    const bool defined = m_macros.contains(std::string(name));
    m_scopes.push_back(std::make_shared<directive_scope>(
        directive_scope{m_raw.kind, m_raw.position, m_raw.text, defined == ifdef}));
    if (!m_scopes.back()->active) skip_conditional();
}

void config_node_processor::on_else() {
    if (m_scopes.empty()) raise("lone #else directive");
    m_scopes.back()->active = false;
    skip_conditional();
}

void config_node_processor::on_endif() {
    if (m_scopes.empty()) raise("lone #endif directive");
    m_scopes.pop_back();
}

void config_node_processor::on_begindef() {
    const std::string name(directive_name(m_raw.text, "begindef"));
    if (name.empty()) raise("malformed #begindef directive: " + m_raw.text);
    std::string body;
    for (;;) {
        if (!read_raw()) raise("stream ended in the middle of macro " + name + " definition");
        if (m_raw.kind == kind::enddef_directive) break;
        expand(m_raw.text, body);
    }
    m_macros[name] = std::move(body);
}

void config_node_processor::open_include(const std::string& path) {
    const std::shared_ptr<const source_file> including =
        m_inputs.empty() ? m_current.position.file : m_inputs.back()->position.file;
    if (!including) raise("cannot open include file without path information");
    // Exhausted files below the top still count: a file that includes itself on its last
    // line must not escape the bound.
    const auto file_inputs = std::count_if(m_inputs.begin(), m_inputs.end(),
                                           [](const auto& input) { return !input->is_macro; });
    if (static_cast<std::size_t>(file_inputs) >= max_include_depth) {
        raise("#include nested too deeply");
    }
    // Appending an absolute path gives that path. The paths stay UTF-8 on their way through
    // std::filesystem, whose own wide conversion fails outside ASCII.
    const std::filesystem::path folder =
        std::filesystem::path(to_utf8(including->path)).parent_path();
    const std::wstring full = from_utf8((folder / path).string());
    std::optional<file_input_stream> stream;
    try {
        stream.emplace(full);
    } catch (const exceptions::contextual_exception& error) {
        raise("cannot open include file \"" + path + "\":" + error.what());
    }
    std::string text(stream->size(), '\0');
    if (stream->read(text.data(), text.size()) != text.size()) {
        raise("cannot read all of include file \"" + path + "\"");
    }
    push_input(text, {std::make_shared<source_file>(source_file{full}), 1, 1}, false);
}

// Include paths, define texts and begindef bodies: identifiers that name macros are
// replaced by their expansions. No file position moves.
void config_node_processor::expand(std::string_view text, std::string& out, std::size_t depth) {
    if (depth > max_expansion_depth) raise("macro expansion nested too deeply");
    config_node_text scan(text);
    std::size_t at = 0;
    while (at < text.size()) {
        const config_node_raw_token token = lexer().match(scan, at);
        at += token.text.size();
        const std::string* replacement =
            token.kind == kind::identifier ? macro_for(std::string(token.text)) : nullptr;
        if (replacement) {
            expand(*replacement, out, depth + 1);
        } else {
            if (depth > 0) count_expanded(token.text.size());
            out += token.text;
        }
    }
}

// Reads raw tokens up to the #else or #endif that ends the skipped branch of the top scope.
void config_node_processor::skip_conditional(std::size_t depth) {
    if (m_scopes.empty()) raise("config node internal parsing error: no scope");
    if (depth > max_conditional_nesting) raise("conditional directives nested too deeply");
    const std::shared_ptr<directive_scope> scope = m_scopes.back();
    while (read_raw()) {
        if (m_raw.kind == kind::else_directive) {
            scope->active = true;
            if (all_scopes_active()) return;
        } else if (m_raw.kind == kind::endif_directive) {
            m_scopes.pop_back();
            return;
        } else if (m_raw.kind == kind::ifdef_directive || m_raw.kind == kind::ifndef_directive) {
            m_scopes.push_back(std::make_shared<directive_scope>(
                directive_scope{m_raw.kind, m_raw.position, m_raw.text, false}));
            skip_conditional(depth + 1);
        }
    }
    raise("stream ended in the middle of conditional directive \"" + scope->text + "\"",
          scope->position);
}

bool config_node_processor::all_scopes_active() const {
    return std::all_of(m_scopes.begin(), m_scopes.end(),
                       [](const auto& scope) { return scope->active; });
}

} // namespace vyre
