#pragma once
// The tree a config-node document becomes: every entry is a key with a value or with a block
// of further entries. Loaders read values by key through the typed getters, whose errors name
// the file and line of the node that failed.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/source_file.h"

namespace vyre {

class config_node {
public:
    using const_iterator = std::list<config_node>::const_iterator;

    // An empty root that belongs to no file.
    config_node() = default;
    // The document in the file, read through the file lookup (archives, then the disk).
    explicit config_node(const std::wstring& path);

    const std::string& name() const { return m_name; }
    const std::string& value() const { return m_value; }
    const std::shared_ptr<const source_file>& source() const { return m_source; }
    // The line of the entry's key; 1 for a root.
    std::uint64_t position() const { return m_position; }

    const_iterator begin() const { return m_children.begin(); }
    const_iterator end() const { return m_children.end(); }

    // The first child with this name (exact, case-sensitive).
    const config_node& child(const std::string& key) const;
    std::string get_value(const std::string& key) const;

    std::string get_string() const { return m_value; }
    // The value read as UTF-8.
    std::wstring get_wstring() const;
    bool get_bool() const;
    int get_int() const;
    double get_double() const;
    std::size_t get_size() const;

    // Whole text "true" or "false", nothing else.
    static bool parse_bool(const std::string& text);
    // One number after optional white space; text after it is ignored. The classic locale
    // is used whatever the global one is.
    static int parse_int(const std::string& text);
    static double parse_double(const std::string& text);
    static std::size_t parse_size(const std::string& text);

    void add_position_context(exceptions::contextual_exception& error) const;

private:
    friend class config_node_parser;

    config_node(std::string name, std::string value, std::shared_ptr<const source_file> source,
                std::uint64_t position);

    template <typename T, typename Parse>
    T get(Parse parse) const;

    std::string m_name;
    std::string m_value;
    std::shared_ptr<const source_file> m_source;
    std::uint64_t m_position = 1;
    std::list<config_node> m_children;
};

} // namespace vyre
