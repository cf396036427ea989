/*
 * Converts between UTF-8 and wide strings in which one wchar_t holds a whole code point. wide_text
 * calls decode_one until its position reaches the end of the input; narrow_text hands each
 * character to encode_one, which appends one to four bytes. Both directions replace what they
 * cannot represent with U+FFFD, so neither reports an error.
 */
#include "platform/text.h"

namespace win32 {
namespace {

constexpr char32_t k_replacement = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The valid range of the second byte depends on the first (Unicode table 3-7): this is what
// rules out overlong forms, surrogates and values above U+10FFFF.
bool second_byte_ok(unsigned char lead, unsigned char byte) {
    switch (lead) {
    case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
    case 0xED: return byte >= 0x80 && byte <= 0x9F;
    case 0xF0: return byte >= 0x90 && byte <= 0xBF;
    case 0xF4: return byte >= 0x80 && byte <= 0x8F;
    default: return is_continuation(byte);
    }
}

// Returns 0 for a byte that cannot start a sequence: the continuation bytes 0x80 to 0xBF, then
// 0xC0 and 0xC1, which could only begin overlong forms, and 0xF5 upwards, which would pass
// U+10FFFF.
int sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one code point at `pos` and advances past it, or past the maximal invalid
// subpart, which decodes as U+FFFD.
char32_t decode_one(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int length = sequence_length(lead);
    ++pos;
    if (length == 1) return lead;
    if (length == 0) return k_replacement;
    // Keeps the payload bits of the lead byte; for three bytes the mask is 0xFF >> 4 = 0x0F. E2 82
    // AC then builds up as 0x2, 0x82, 0x20AC.
    char32_t value = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if (pos >= text.size()) return k_replacement;
        const auto byte = static_cast<unsigned char>(text[pos]);
        // The offending byte is not consumed, so the next call reads it as a lead: E2 41 gives
        // U+FFFD and then 'A'.
        if (i == 1 ? !second_byte_ok(lead, byte) : !is_continuation(byte)) return k_replacement;
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

void encode_one(char32_t value, std::string& out) {
    // A negative wchar_t arrives here as a huge unsigned value, so it is replaced as well.
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) value = k_replacement;
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace

std::wstring wide_text(std::string_view text) {
    std::wstring out;
    // A code point takes at least one byte, so the text never outgrows this.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out += static_cast<wchar_t>(decode_one(text, pos));
    }
    return out;
}

std::string narrow_text(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        encode_one(static_cast<char32_t>(c), out);
    }
    return out;
}

} // namespace win32
