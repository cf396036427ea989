#pragma once
// Typed readers of the settings document. A setting is the text of the first `value`
// element that the XPath finds; an absent setting gives the default, a present one is
// converted by lexical cast without trimming, and a text that does not convert raises
// boost::bad_lexical_cast.
#include <cstdint>
#include <string>

#include <pugixml.hpp>

namespace graphics_test {

// "//setting[name=\"<key>\"]/value"
std::string setting_xpath(const std::string& key);

int read_int_setting(const pugi::xml_document& settings, const std::string& xpath, int fallback);
bool read_bool_setting(const pugi::xml_document& settings, const std::string& xpath, bool fallback);
std::uint64_t read_uint64_setting(const pugi::xml_document& settings, const std::string& xpath,
                                  std::uint64_t fallback);
std::string read_string_setting(const pugi::xml_document& settings, const std::string& xpath,
                                const std::string& fallback);
// An absent setting converts the empty text, so it raises the conversion error.
int read_required_int_setting(const pugi::xml_document& settings, const std::string& xpath);

} // namespace graphics_test
