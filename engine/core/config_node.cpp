#include "engine/core/config_node.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "engine/core/config_node_parser.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"

namespace vyre {

namespace {

template <typename T>
T parse_number(const std::string& text, const char* what) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    if (stream.fail() || stream.bad()) {
        throw exceptions::any_error(std::string("Invalid ") + what + " value \"" + text + "\"");
    }
    return value;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

config_node::config_node(std::string name, std::string value,
                         std::shared_ptr<const source_file> source, std::uint64_t position)
    : m_name(std::move(name)), m_value(std::move(value)), m_source(std::move(source)),
      m_position(position) {}

config_node::config_node(const std::wstring& path)
    : m_source(std::make_shared<source_file>(source_file{path})) {
    file_input_stream stream(path);
    std::string text(stream.size(), '\0');
    if (stream.read(text.data(), text.size()) != text.size()) {
        throw eof_reached(text.size(), stream.error_context());
    }
    config_node_parser::macro_table macros;
    config_node_parser::parse_root(*this, text, m_source, macros);
}

const config_node& config_node::child(const std::string& key) const {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&](const config_node& node) { return node.m_name == key; });
    if (found == m_children.end()) {
        throw exceptions::any_error(
            std::make_shared<exceptions::text_file_position_context>(m_source, m_position),
            "Key \"" + key + "\" not found in this block");
    }
    return *found;
}

std::string config_node::get_value(const std::string& key) const { return child(key).m_value; }

std::wstring config_node::get_wstring() const { return from_utf8(m_value); }

template <typename T, typename Parse>
T config_node::get(Parse parse) const {
    try {
        return parse(m_value);
    } catch (exceptions::contextual_exception& error) {
        add_position_context(error);
        throw;
    }
}

bool config_node::get_bool() const { return get<bool>(parse_bool); }

int config_node::get_int() const { return get<int>(parse_int); }

double config_node::get_double() const { return get<double>(parse_double); }

std::size_t config_node::get_size() const { return get<std::size_t>(parse_size); }

bool config_node::parse_bool(const std::string& text) {
    if (text == "false") return false;
    if (text == "true") return true;
    throw exceptions::any_error("Invalid boolean value \"" + text + "\"");
}

int config_node::parse_int(const std::string& text) { return parse_number<int>(text, "integer"); }

double config_node::parse_double(const std::string& text) {
    return parse_number<double>(text, "double");
}

// The stream would read "-1" as the largest size without any error.
std::size_t config_node::parse_size(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), is_space);
    if (first != text.end() && *first == '-') {
        throw exceptions::any_error("Invalid size value \"" + text + "\"");
    }
    return parse_number<std::size_t>(text, "size");
}

void config_node::add_position_context(exceptions::contextual_exception& error) const {
    error.add_context(std::make_shared<exceptions::text_file_position_context>(m_source, m_position));
}

} // namespace vyre
