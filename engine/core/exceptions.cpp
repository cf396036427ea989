/*
 * Builds the text of an error from a message and a list of contexts. Each context decides through
 * supersedes() whether it makes a neighbour redundant, and add_context() uses that answer to keep
 * the list short as an error passes through several callers. Path and position contexts share one
 * path comparison, so a position can take the place of the bare path of the same file. what()
 * joins the list and the message on demand.
 */
#include "engine/core/exceptions.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/utf8.h"

namespace vyre::exceptions {

// ---- contexts -------------------------------------------------------------------------

string_context::string_context(const char* text) : m_text(text) {}

string_context::string_context(std::string text) : m_text(std::move(text)) {}

const std::string& string_context::text() const { return m_text; }

bool string_context::supersedes(const context& other) const {
    const auto* same_kind = dynamic_cast<const string_context*>(&other);
    return same_kind != nullptr && same_kind->m_text == m_text;
}

bool same_file(const std::wstring& a, const std::wstring& b) {
    // Paths go through UTF-8: the library's own wide conversion fails outside ASCII in the
    // "C" locale.
    const std::filesystem::path left(to_utf8(a));
    const std::filesystem::path right(to_utf8(b));
    if (left == right) {
        return true;
    }
    // Different spellings can still name one file, for instance through a link. Both paths must
    // exist before the file system is asked, and an error at any step counts as not the same, so
    // both contexts stay in the list.
    std::error_code error;
    if (!std::filesystem::exists(left, error) || error) return false;
    if (!std::filesystem::exists(right, error) || error) return false;
    const bool equivalent = std::filesystem::equivalent(left, right, error);
    return !error && equivalent;
}

namespace {

// The path rule shared by path and position contexts.
bool path_rule(const std::wstring& own_path, const context& other) {
    // A bare path never replaces a context with a position, because the position would be lost.
    const auto* other_path = dynamic_cast<const path_context*>(&other);
    if (other_path == nullptr || other_path->has_position()) {
        return false;
    }
    return same_file(own_path, other_path->path());
}

} // namespace

simple_path_context::simple_path_context(std::wstring path) : m_path(std::move(path)) {}

bool simple_path_context::supersedes(const context& other) const {
    return path_rule(m_path, other);
}

const std::wstring& simple_path_context::path() const { return m_path; }

bool simple_path_context::has_position() const { return false; }

// The argument has been moved into the base by the time m_text is built, so the text is taken from
// path() instead.
file_path_context::file_path_context(std::wstring path)
    : simple_path_context(std::move(path)), m_text(to_utf8(this->path())) {}

const std::string& file_path_context::text() const { return m_text; }

text_file_position_context::text_file_position_context(std::shared_ptr<const source_file> file,
                                                       std::uint64_t position)
    : m_file(std::move(file)), m_position(position) {
    // Position 120 in a.txt gives "a.txt(120)"; without a file the path is empty and the text is
    // "(120)".
    m_text = to_utf8(path()) + "(" + std::to_string(m_position) + ")";
}

const std::string& text_file_position_context::text() const { return m_text; }

// Two positions match only when both number and file agree, so positions 12 and 40 of one file are
// both kept. Anything else falls to the path rule, which lets a position replace the bare path.
bool text_file_position_context::supersedes(const context& other) const {
    if (const auto* other_position = dynamic_cast<const text_file_position_context*>(&other)) {
        return other_position->m_position == m_position && same_file(path(), other_position->path());
    }
    return path_rule(path(), other);
}

const std::wstring& text_file_position_context::path() const {
    // Static because the function returns a reference, which must stay valid when there is no
    // file.
    static const std::wstring no_file;
    return m_file ? m_file->path : no_file;
}

bool text_file_position_context::has_position() const { return true; }

// ---- contextual_exception -------------------------------------------------------------

struct contextual_exception::body {
    std::string message;
    std::vector<std::shared_ptr<const context>> contexts;
    std::string what_cache;
};

contextual_exception::contextual_exception() : m_body(std::make_unique<body>()) {}

// Copies get their own message and list but share the context objects, which are const. Contexts
// added to one copy do not appear in the other.
contextual_exception::contextual_exception(const contextual_exception& other)
    : std::exception(other), m_body(std::make_unique<body>(*other.m_body)) {}

contextual_exception& contextual_exception::operator=(const contextual_exception& other) {
    if (this != &other) {
        // The new body is complete before the old one is released, so a failed allocation leaves
        // this error unchanged.
        m_body = std::make_unique<body>(*other.m_body);
    }
    return *this;
}

contextual_exception::~contextual_exception() = default;

// Compares only with the last context. With "a.txt" last, adding a.txt(12) replaces it; adding
// "a.txt" after that changes nothing, as the position already covers it. The pointer must not be
// null.
void contextual_exception::add_context(std::shared_ptr<const context> added) {
    auto& list = m_body->contexts;
    if (!list.empty()) {
        if (added->supersedes(*list.back())) {
            list.back() = std::move(added);
            return;
        }
        if (list.back()->supersedes(*added)) {
            return;
        }
    }
    list.push_back(std::move(added));
}

void contextual_exception::add_context(std::unique_ptr<context> added) {
    add_context(std::shared_ptr<const context>(std::move(added)));
}

void contextual_exception::set_message(const char* message) { m_body->message = message; }

void contextual_exception::add_text_context(std::string text) {
    add_context(std::make_shared<string_context>(std::move(text)));
}

void contextual_exception::add_location_context(const char* file, int line,
                                                const char* function, const char* expression) {
    add_text_context(format_message("File: %1%\nLine: %2%\nFunction: %3%\n\nExpression: %4%",
                                    file, line, function, expression));
}

const std::string& contextual_exception::message() const { return m_body->message; }

const std::vector<std::shared_ptr<const context>>& contextual_exception::contexts() const {
    return m_body->contexts;
}

const char* contextual_exception::what() const noexcept {
    try {
        std::string text;
        // Contexts A then B with message M give "B: A: M".
        for (auto it = m_body->contexts.rbegin(); it != m_body->contexts.rend(); ++it) {
            text += (*it)->text();
            text += ": ";
        }
        text += m_body->message;
        // The returned pointer needs storage that outlives this call, hence the copy kept in the
        // body.
        m_body->what_cache = std::move(text);
        return m_body->what_cache.c_str();
    } catch (const std::bad_alloc&) {
        // Out of memory: the bare message still tells why.
        return m_body->message.c_str();
    }
}

any_error::any_error(const std::string& message) { set_message(message.c_str()); }

any_error::any_error(std::shared_ptr<const context> added, const std::string& message) {
    set_message(message.c_str());
    add_context(std::move(added));
}

} // namespace vyre::exceptions
