/*
 * Converts integers, floats and text to a tagged string and back, the tag being one letter and a
 * colon. The writers choose a form that survives storage as text: bytes that are not valid UTF-8
 * are spelled out in hexadecimal. Reading picks the parser by the tag and insists that numbers and
 * hexadecimal fill the whole body, so a damaged item yields no value and a reason instead of a
 * partial result.
 */
#include "engine/platform/web/StoredValue.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF. Anything looser would not
// come back byte for byte through the browser's UTF-16 strings.
bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t length;
        // These bounds apply to the second byte alone, and a few lead bytes narrow them. For
        // example, ED A0 80 would encode the surrogate U+D800; after ED the upper bound is 9F, so
        // A0 is refused.
        unsigned char low = 0x80, high = 0xbf;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (s.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return false;
        }
        i += length;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The item for a warning: quoted, and cut short without splitting a character.
std::string quoted(std::string_view item) {
    constexpr size_t kShown = 40;
    if (item.size() <= kShown) return "\"" + std::string(item) + "\"";
    // Steps back while the first byte to be dropped is a continuation byte. With a three-byte
    // character at offsets 39 to 41, the cut moves from 40 to 39 and the whole character goes.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(item[cut]) & 0xc0) == 0x80) --cut;
    return "\"" + std::string(item.substr(0, cut)) + "…\"";
}

}  // namespace

std::string StoredValue::ofInt(int value) { return "i:" + std::to_string(value); }

// Nine significant digits are enough to bring any finite float back exactly: 0.1f becomes
// "f:0.100000001".
std::string StoredValue::ofFloat(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "f:%.9g", double(value));
    return buffer;
}

// The bytes FF 41 are not UTF-8 and become "x:ff41", two digits a byte with the high half first.
std::string StoredValue::ofText(const std::string& value) {
    if (isUtf8(value)) return "s:" + value;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "x:";
    out.reserve(2 + 2 * value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

// On failure why quotes the item, shortened if long; on success it is left untouched.
std::optional<StoredValue> StoredValue::read(std::string_view item, std::string& why) {
    if (item.size() < 2 || item[1] != ':') {
        why = quoted(item) + " has no type tag";
        return std::nullopt;
    }
    const std::string_view body = item.substr(2);
    StoredValue value;
    switch (item[0]) {
        case 'i': {
            value.type = Type::Integer;
            const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value.integer);
            if (ec == std::errc::result_out_of_range) {
                why = quoted(item) + " is beyond the integer range";
                return std::nullopt;
            }
            // from_chars stops at the first character it cannot use, so "i:12a" parses 12 and is
            // caught by the end check. An empty body, a leading blank or a plus sign fails as
            // well.
            if (ec != std::errc() || end != body.data() + body.size()) {
                why = quoted(item) + " is not an integer";
                return std::nullopt;
            }
            return value;
        }
        case 'f': {
            value.type = Type::Float;
            // strtof skips leading blanks, which this store never writes.
            const std::string text(body);
            // Stays null when strtof is not called, which lets the check below refuse an empty or
            // blank-led body too.
            char* end = nullptr;
            // strtof sets errno on a range error but does not clear it, so an older ERANGE could
            // be mistaken for one of its own.
            errno = 0;
            value.real = text.empty() || std::isspace(static_cast<unsigned char>(text[0]))
                             ? 0
                             : std::strtof(text.c_str(), &end);
            if (!end || end != text.c_str() + text.size()) {
                why = quoted(item) + " is not a number";
                return std::nullopt;
            }
            // Too small rounds to zero as on the desktop; too large is nothing we wrote.
            if (errno == ERANGE && std::isinf(value.real)) {
                why = quoted(item) + " is beyond the float range";
                return std::nullopt;
            }
            return value;
        }
        case 's':
            value.type = Type::Text;
            value.text = body;
            return value;
        case 'x': {
            value.type = Type::Text;
            // Checked first because the loop below reads digits in pairs. An empty body passes and
            // gives empty text.
            if (body.size() % 2 != 0) {
                why = quoted(item) + " has an odd number of hexadecimal digits";
                return std::nullopt;
            }
            value.text.reserve(body.size() / 2);
            for (size_t i = 0; i < body.size(); i += 2) {
                const int high = hexDigit(body[i]), low = hexDigit(body[i + 1]);
                if (high < 0 || low < 0) {
                    why = quoted(item) + " is not hexadecimal";
                    return std::nullopt;
                }
                value.text += static_cast<char>(high * 16 + low);
            }
            return value;
        }
        default:
            why = quoted(item) + " has an unknown type tag";
            return std::nullopt;
    }
}

}  // namespace eng
