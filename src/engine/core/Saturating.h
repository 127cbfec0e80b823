#pragma once
#include <climits>
#include <cmath>

namespace eng {

// Integer results of arithmetic on values from outside (data tables, the save): where the true
// result lies beyond the int range it stops at the nearest end instead of being undefined.
namespace Saturating {

// value truncated toward zero; NaN gives 0.
inline int toInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

inline int subtract(int a, int b) {
    int out;
    if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT_MAX : INT_MIN;
    return out;
}

inline int add(int a, int b) {
    int out;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT_MAX : INT_MIN;
    return out;
}

}  // namespace Saturating

}  // namespace eng
