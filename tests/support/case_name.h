#pragma once
// Names of parameterised cases, built from the values that tell them apart, so that a
// failing case reads as what it tests rather than as its index or a dump of its bytes.
// Test names hold only letters, digits and '_': every other run of characters becomes
// one '_', and a '-' before a digit is written "minus".
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace vyre::testing {

template <typename... Parts>
std::string case_name(const Parts&... parts) {
    std::ostringstream printed;
    ((printed << parts << ' '), ...);
    const std::string text = printed.str();
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            name += static_cast<char>(c);
        } else if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            name += "minus";
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// "0x1F" for 31.
template <typename T>
std::string hex_of(T value) {
    std::ostringstream printed;
    printed << "0x" << std::hex << std::uppercase << static_cast<unsigned long long>(value);
    return printed.str();
}

// "C3_A9" for "\xC3\xA9".
inline std::string hex_bytes(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        text += digits;
    }
    return text;
}

} // namespace vyre::testing
