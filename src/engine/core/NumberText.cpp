#include "engine/core/NumberText.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace eng::NumberText {

namespace {

// Switches the calling thread to the C locale for its lifetime.
class CLocale {
public:
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", locale_t(0))), previous_(c_ ? uselocale(c_) : locale_t(0)) {}
    ~CLocale() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

// The shortest scientific spelling's digits and exponent, laid out fixed. A whole number is
// spelled exactly ("123456792" for the float nearest 123456790), as to_chars does.
std::string fixedFrom(float value, bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    const int count = int(digits.size());
    if (exponent >= count - 1) {
        char whole[64];
        const int n = std::snprintf(whole, sizeof whole, "%.0f", double(value));
        return n > 0 && n < int(sizeof whole) ? std::string(whole, size_t(n)) : std::string();
    } else if (exponent >= 0) {
        out += digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    } else {
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return out;
}

}  // namespace

std::string shortestThroughPrintf(float value) {
    CLocale c;
    char buffer[48];
    if (value != value) return std::signbit(value) ? "-nan" : "nan";
    if (value == 1.0f / 0.0f) return "inf";
    if (value == -1.0f / 0.0f) return "-inf";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the same float; nine always do.
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, double(value));
        if (n <= 0 || n >= int(sizeof buffer)) return {};
        if (std::strtof(buffer, nullptr) == value) break;
    }
    const std::string sci(buffer, size_t(n));
    const bool negative = sci[0] == '-';
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::atoi(sci.c_str() + e + 1);
    const std::string fixed = fixedFrom(value, negative, digits, exponent);
    // The shorter of the two, fixed on a tie.
    return fixed.size() <= sci.size() ? fixed : sci;
}

std::optional<double> parseRealThroughStrtod(std::string_view text) {
    // strtod also skips leading spaces and takes '+' and hexadecimal, which from_chars does not.
    if (text.empty() || text.front() == '+' || text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
        return std::nullopt;
    for (const char ch : text)
        if (ch == 'x' || ch == 'X') return std::nullopt;
    const std::string copy(text);
    CLocale c;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return value;
}

// Where the standard library has floating-point to_chars and from_chars (locale-free and exact
// by definition) they are used.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string shortest(float value) {
    char buffer[48];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::optional<double> parseReal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

#else

std::string shortest(float value) { return shortestThroughPrintf(value); }

std::optional<double> parseReal(std::string_view text) { return parseRealThroughStrtod(text); }

#endif

}  // namespace eng::NumberText
