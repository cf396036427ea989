/*
 * Looks up settings by XPath in a pugixml document and turns their text into ints, bools, 64-bit
 * counts or strings. The readers share setting_text for the lookup, and those with a number or
 * bool to return share convert for the cast. A failed cast and a missing required setting both
 * leave through refuse, which puts the key in the message.
 */
#include "graphics_test/settings_readers.h"

#include <optional>

#include <boost/lexical_cast.hpp>

#include "engine/core/exceptions.h"

namespace graphics_test {
namespace {

// The first character-data or CDATA child of the value element ("" when it has none).
std::optional<std::string> setting_text(const pugi::xml_document& settings, const std::string& key) {
    const pugi::xpath_node found = settings.select_node(setting_xpath(key).c_str());
    // Only a missing element counts as absent. An empty one gives "", so its fallback is not used:
    // read_string_setting returns "" and read_int_setting raises.
    if (!found) {
        return std::nullopt;
    }
    return std::string(found.node().text().get());
}

// The conversion's own text stays first, so a host that matches it still does.
[[noreturn]] void refuse(const std::string& key, const char* reason, const char* suffix) {
    throw vyre::exceptions::any_error(std::string(reason) + " (setting \"" + key + "\"" + suffix + ")");
}

template <typename T>
T convert(const std::string& key, const std::string& text) {
    try {
        // The whole text must convert: "12 " is refused for an int, and "true" for a bool, which
        // takes 1 or 0.
        return boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast& error) {
        refuse(key, error.what(), "");
    }
}

template <typename T>
T read_setting(const pugi::xml_document& settings, const std::string& key, T fallback) {
    const auto text = setting_text(settings, key);
    return text ? convert<T>(key, *text) : fallback;
}

} // namespace

// The key goes into the expression unescaped, so it must not contain a double quote.
std::string setting_xpath(const std::string& key) { return "//setting[name=\"" + key + "\"]/value"; }

int read_int_setting(const pugi::xml_document& settings, const std::string& key, int fallback) {
    return read_setting(settings, key, fallback);
}

bool read_bool_setting(const pugi::xml_document& settings, const std::string& key, bool fallback) {
    return read_setting(settings, key, fallback);
}

std::uint64_t read_uint64_setting(const pugi::xml_document& settings, const std::string& key,
                                  std::uint64_t fallback) {
    return read_setting(settings, key, fallback);
}

std::string read_string_setting(const pugi::xml_document& settings, const std::string& key,
                                const std::string& fallback) {
    return setting_text(settings, key).value_or(fallback);
}

int read_required_int_setting(const pugi::xml_document& settings, const std::string& key) {
    const auto text = setting_text(settings, key);
    if (!text) {
        // No cast has been tried here, so a default-made bad_lexical_cast lends its text.
        refuse(key, boost::bad_lexical_cast().what(), " is missing");
    }
    return convert<int>(key, *text);
}

} // namespace graphics_test
