/*
 * Wraps the number readers with the rules for typed input: one leading plus is dropped, and
 * anything left over is an error.
 */
#include "app/Numbers.h"

#include <charconv>
#include <cmath>

#include "engine/core/NumberText.h"

namespace Numbers {

namespace {
// from_chars takes no leading '+', which people do type; "+-1" stays wrong.
bool dropPlus(std::string_view& text) {
    // "+5" becomes "5" and "+-1" is refused here; a lone "+" passes as empty text, which the
    // readers refuse.
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return text.empty() || text.front() != '-';
}
}  // namespace

std::optional<double> parseReal(std::string_view text) {
    if (!dropPlus(text)) return std::nullopt;
    const std::optional<double> value = eng::NumberText::parseReal(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    if (!dropPlus(text)) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr short of end means trailing characters, as in "12a"; ec reports overflow.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string shortest(float value) { return eng::NumberText::shortest(value); }

}  // namespace Numbers
