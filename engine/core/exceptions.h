#pragma once
// The engine's error base: a message plus contexts that callers add while the error
// travels outwards. what() lists the contexts from the last added to the first, then the
// message, so one line tells where and why.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/source_file.h"

namespace vyre::exceptions {

class context {
public:
    virtual ~context() = default;
    virtual const std::string& text() const = 0;
    // True when this context makes `other` redundant as the last context of an error.
    virtual bool supersedes(const context& other) const = 0;
};

class string_context : public context {
public:
    explicit string_context(const char* text);
    explicit string_context(std::string text);
    const std::string& text() const override;
    bool supersedes(const context& other) const override;

private:
    std::string m_text;
};

class path_context : public context {
public:
    virtual const std::wstring& path() const = 0;
    virtual bool has_position() const = 0;
};

class simple_path_context : public path_context {
public:
    explicit simple_path_context(std::wstring path);
    bool supersedes(const context& other) const override;
    const std::wstring& path() const override;
    bool has_position() const override;

private:
    std::wstring m_path;
};

// The narrow text is built once here; a cache filled by text() would make copies of one
// error, which share this context, race on it.
class file_path_context : public simple_path_context {
public:
    explicit file_path_context(std::wstring path);
    const std::string& text() const override;

private:
    std::string m_text;
};

class text_file_position_context : public path_context {
public:
    text_file_position_context(std::shared_ptr<const source_file> file, std::uint64_t position);
    const std::string& text() const override;
    bool supersedes(const context& other) const override;
    const std::wstring& path() const override;
    bool has_position() const override;
    std::uint64_t position() const { return m_position; }

private:
    std::shared_ptr<const source_file> m_file;
    std::uint64_t m_position;
    std::string m_text;
};

// True when the two paths are equal element by element, or name the same existing file.
bool same_file(const std::wstring& a, const std::wstring& b);

class contextual_exception : public std::exception {
public:
    contextual_exception();
    contextual_exception(const contextual_exception& other);
    contextual_exception& operator=(const contextual_exception& other);
    ~contextual_exception() override;

    void add_context(std::shared_ptr<const context> added);
    void add_context(std::unique_ptr<context> added);
    void set_message(const char* message);
    void add_text_context(std::string text);
    void add_location_context(const char* file, int line, const char* function,
                              const char* expression);

    const std::string& message() const;
    const std::vector<std::shared_ptr<const context>>& contexts() const;

    // Rebuilt on every call: a pointer from an earlier call is invalidated by the next.
    const char* what() const noexcept override;

private:
    struct body;
    std::unique_ptr<body> m_body;
};

class any_error : public contextual_exception {
public:
    explicit any_error(const std::string& message);
    any_error(std::shared_ptr<const context> added, const std::string& message);
};

// The failed-check report: logs the report and the (empty) stack-trace text on the error
// category, then throws any_error with the report as its message.
[[noreturn]] void check_failed(const char* expression, const char* function, const char* file,
                               int line);

} // namespace vyre::exceptions

#define VYRE_CHECK(expression)                                                                \
    do {                                                                                      \
        if (!(expression)) {                                                                  \
            ::vyre::exceptions::check_failed(#expression, __PRETTY_FUNCTION__, __FILE__,      \
                                             __LINE__);                                       \
        }                                                                                     \
    } while (false)
