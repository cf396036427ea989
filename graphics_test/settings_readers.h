#pragma once
// Typed readers of the settings document. A setting is the text of the first `value`
// element that the setting's XPath finds; an absent setting gives the default, a present
// one is converted by lexical cast without trimming. A text that does not convert raises
// any_error with the conversion error's text and the setting's name.
#include <cstdint>
#include <string>

#include <pugixml.hpp>

namespace graphics_test {

// "//setting[name=\"<key>\"]/value"
std::string setting_xpath(const std::string& key);

int read_int_setting(const pugi::xml_document& settings, const std::string& key, int fallback);
bool read_bool_setting(const pugi::xml_document& settings, const std::string& key, bool fallback);
std::uint64_t read_uint64_setting(const pugi::xml_document& settings, const std::string& key,
                                  std::uint64_t fallback);
std::string read_string_setting(const pugi::xml_document& settings, const std::string& key,
                                const std::string& fallback);
// An absent setting raises the conversion error too, saying that the setting is missing.
int read_required_int_setting(const pugi::xml_document& settings, const std::string& key);

} // namespace graphics_test
