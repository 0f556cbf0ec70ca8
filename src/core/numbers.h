// Numbers from text, and from floats that may be wild. Every reader stops at the first character it does not know
// and gives 0 for a text without digits.
#pragma once

#include <climits>
#include <string_view>

// The engine's own forms: an optional '-', then decimal digits, 0x and hexadecimal digits, or 'c for a character.
int Com_ParseInt(std::string_view text);

// The same after leading blanks, with a fraction but no exponent.
float Com_ParseFloat(std::string_view text);

// Like atoi: leading white space, a sign, decimal digits. Too many digits wrap.
int Com_DecimalInt(std::string_view text);

// Like atof, with an exponent but without hexadecimal, "inf" or "nan".
double Com_DecimalReal(std::string_view text);

// Truncates toward zero. Unlike a cast it is defined for every value: one out of range, or NaN, gives INT_MIN.
constexpr int Com_TruncateToInt(double value) {
    return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : INT_MIN;
}

// Keeps a value within its bounds; NaN gives `low`.
template <class T>
constexpr T Com_Clamp(T value, T low, T high) {
    return value > high ? high : value >= low ? value : low;
}
