#pragma once
#include <optional>
#include <string>
#include <string_view>

// Strict reading of numbers typed by people (options, script lines): the whole text must be
// the number, in the C locale, and finite.
namespace Numbers {
std::optional<double> parseReal(std::string_view text);
std::optional<long long> parseInteger(std::string_view text);
// The shortest text that reads back as the same float ("0.1", "3", "1e+20").
std::string shortest(float value);
}  // namespace Numbers
