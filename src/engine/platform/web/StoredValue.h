#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// One store value as the web build keeps it in a localStorage item: a type tag, a colon, the
// value as text. Integers in decimal ("i:-7"); floats with nine significant digits, enough to
// read back the very same float ("f:0.349999994", "f:-0", "f:inf", "f:nan"); text as it is
// when it is UTF-8 ("s:功德"), else as hexadecimal bytes ("x:ff00"), since an item holds
// characters, not bytes.
struct StoredValue {
    enum class Type { Integer, Float, Text };

    Type type = Type::Integer;
    int integer = 0;
    float real = 0;
    std::string text;

    static std::string ofInt(int value);
    static std::string ofFloat(float value);
    static std::string ofText(const std::string& value);
    // What item holds; empty, with what is wrong with it in why, when it is not a value this
    // store could have written.
    static std::optional<StoredValue> read(std::string_view item, std::string& why);
};

}  // namespace eng
