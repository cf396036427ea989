#include "graphics_test/settings_readers.h"

#include <optional>

#include <boost/lexical_cast.hpp>

namespace graphics_test {
namespace {

// The first character-data or CDATA child of the value element ("" when it has none).
std::optional<std::string> setting_text(const pugi::xml_document& settings,
                                        const std::string& xpath) {
    const pugi::xpath_node found = settings.select_node(xpath.c_str());
    if (!found) {
        return std::nullopt;
    }
    return std::string(found.node().text().get());
}

template <typename T>
T read_setting(const pugi::xml_document& settings, const std::string& xpath, T fallback) {
    const auto text = setting_text(settings, xpath);
    return text ? boost::lexical_cast<T>(*text) : fallback;
}

} // namespace

std::string setting_xpath(const std::string& key) { return "//setting[name=\"" + key + "\"]/value"; }

int read_int_setting(const pugi::xml_document& settings, const std::string& xpath, int fallback) {
    return read_setting(settings, xpath, fallback);
}

bool read_bool_setting(const pugi::xml_document& settings, const std::string& xpath, bool fallback) {
    return read_setting(settings, xpath, fallback);
}

std::uint64_t read_uint64_setting(const pugi::xml_document& settings, const std::string& xpath,
                                  std::uint64_t fallback) {
    return read_setting(settings, xpath, fallback);
}

std::string read_string_setting(const pugi::xml_document& settings, const std::string& xpath,
                                const std::string& fallback) {
    return setting_text(settings, xpath).value_or(fallback);
}

int read_required_int_setting(const pugi::xml_document& settings, const std::string& xpath) {
    return boost::lexical_cast<int>(setting_text(settings, xpath).value_or(""));
}

} // namespace graphics_test
