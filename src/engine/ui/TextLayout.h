#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Breaks a UTF-8 text into the lines drawn in a rect `maxWidth` wide. Lines break at '\n';
// with wrapping, also at spaces (which are dropped at the break) and between any two CJK
// characters, never before closing punctuation such as "，" or "。". A word wider than the
// rect gets a line of its own rather than being cut. `measure` gives a string's width.
std::vector<std::string> wrapText(const std::string& utf8, float maxWidth, bool wrap,
                                  const std::function<float(const std::string&)>& measure);

}  // namespace eng
