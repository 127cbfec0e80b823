#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Floating-point numbers as text in the C locale, whatever the process's locale, and the same
// on every build: data files, the save and the command line spell numbers one way.
namespace NumberText {

// The shortest text that reads back as the same float, fixed or scientific, whichever is
// shorter ("0.1", "3", "1e+20", "1e-04"), as std::to_chars spells it.
std::string shortest(float value);
// The whole text as a number ("1.5", "-2", "1e3", ".5"), as std::from_chars reads it: nothing
// when any of it is not part of the number, when it starts with a space or a '+', or when it
// does not fit a double.
std::optional<double> parseReal(std::string_view text);

// The same two through the C library under a thread-local C locale, for a standard library
// without floating-point to_chars and from_chars (the web build's); exposed so that tests can
// hold both ways to the same texts.
std::string shortestThroughPrintf(float value);
std::optional<double> parseRealThroughStrtod(std::string_view text);

}  // namespace NumberText

}  // namespace eng
