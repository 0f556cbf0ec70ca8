// Numbers from text.
#include "core/numbers.h"

#include "core/text.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Turns text into numbers by stripping what may precede the digits from a view and then reading up
// to the first character that does not fit. The order of the TakePrefix calls is the grammar,
// since each moves the view only when its prefix is there. The integer readers gather an unsigned
// magnitude and apply the sign last, while the real ones work in double.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!Com_StartsWithNoCase(text, prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Gathers leading digits as a Number: an unsigned one wraps, a floating one only loses precision.
template <class Number>
Number ReadDigits(std::string_view text, int base) {
    Number value = 0;
    for (char c : text) {
        const char letter = Com_LowerCase(c);
        // A character below 'a' that is no digit gets the value `base`, which ends the loop. In
        // base 16 an 'f' counts 15 and is kept, and a 'g' counts 16 and stops.
        const int digit = Com_IsDigit(c) ? c - '0' : letter >= 'a' ? letter - 'a' + 10 : base;
        if (digit >= base)
            break;
        value = value * base + digit;
    }
    return value;
}

// Negates while still unsigned, so that a magnitude of 2147483648 gives INT_MIN without signed
// overflow.
int WithSign(bool negative, uint32_t magnitude) {
    return static_cast<int>(negative ? 0 - magnitude : magnitude);
}

int CharacterCode(std::string_view text) {
    return text.empty() ? 0 : text[0];
}

// Of several points the last one counts.
double ReadDecimalFraction(std::string_view text) {
    double value = 0;
    // -1 means that no point has been met, so digits are not yet counted as decimals. "1.25"
    // gathers 125 with 2 decimals and is divided by ten twice; "1.2.5" restarts the count and
    // gives 12.5.
    int decimals = -1;
    for (char c : text) {
        if (c == '.') {
            decimals = 0;
        } else if (Com_IsDigit(c)) {
            value = value * 10 + (c - '0');
            decimals += decimals >= 0;
        } else {
            break;
        }
    }
    for (; decimals > 0; decimals--)
        value /= 10;
    return value;
}

} // namespace

int Com_ParseInt(std::string_view text) {
    const bool negative = TakePrefix(text, "-");
    if (TakePrefix(text, "'"))
        return WithSign(negative, static_cast<uint32_t>(CharacterCode(text)));
    // The sign is already gone here, so "-0x10" gives -16.
    const int base = TakePrefix(text, "0x") ? 16 : 10;
    return WithSign(negative, ReadDigits<uint32_t>(text, base));
}

float Com_ParseFloat(std::string_view text) {
    // Com_IsBlank also holds for control characters and bytes of 128 or more, so this skips more
    // than Com_SkipWhiteSpace would.
    while (!text.empty() && Com_IsBlank(text[0]))
        text.remove_prefix(1);
    const double sign = TakePrefix(text, "-") ? -1 : 1;
    const double magnitude = TakePrefix(text, "0x")  ? ReadDigits<double>(text, 16)
                             : TakePrefix(text, "'") ? CharacterCode(text)
                                                     : ReadDecimalFraction(text);
    return static_cast<float>(sign * magnitude);
}

int Com_DecimalInt(std::string_view text) {
    text = Com_SkipWhiteSpace(text);
    // A plus rules out a minus after it: "+-5" stops at the minus and gives 0.
    const bool negative = !TakePrefix(text, "+") && TakePrefix(text, "-");
    return WithSign(negative, ReadDigits<uint32_t>(text, 10));
}

double Com_DecimalReal(std::string_view text) {
    text = Com_SkipWhiteSpace(text);
    // The copy supplies the NUL that strtod needs, and the cut keeps other forms from it: "0x10"
    // becomes "0", and "inf" becomes empty.
    const std::string decimal(text.substr(0, text.find_first_not_of("0123456789+-.eE")));
    return std::strtod(decimal.c_str(), nullptr);
}
