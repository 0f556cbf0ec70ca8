// Comparing, formatting and holding text. Case means the letters A to Z, whatever the locale.
#pragma once

#include <algorithm>
#include <array>
#include <cstdarg>
#include <span>
#include <string>
#include <string_view>

constexpr char Com_LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string Com_LowerCase(std::string_view text);

// Blanks, control characters and every byte of 128 or more separate words.
constexpr bool Com_IsBlank(char c) {
    return static_cast<signed char>(c) <= ' ';
}

constexpr bool Com_IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Com_EqualsNoCase(std::string_view a, std::string_view b);
bool Com_StartsWithNoCase(std::string_view text, std::string_view prefix);
bool Com_EndsWithNoCase(std::string_view text, std::string_view suffix);

// The text before its first NUL.
std::string_view Com_UpToNul(std::string_view text);

// The text from its first character that is not white space: a blank, a tab, or an end of line or page.
std::string_view Com_SkipWhiteSpace(std::string_view text);

// Takes the first word off the text. Only white space separates words, and the word is empty at the text's end.
std::string_view Com_TakeWord(std::string_view& text);

// The text made safe to stand between quotation marks on a command line or in a saved file: quotation marks become
// apostrophes, and line breaks blanks.
std::string Com_Quotable(std::string_view text);

// The text as one word of a command line: unchanged when it is plain, else made quotable and quoted.
std::string Com_AsOneWord(std::string_view text);

constexpr size_t MAX_FORMATTED_LENGTH = 1023;

// The result is cut to MAX_FORMATTED_LENGTH characters.
[[gnu::format(printf, 1, 2)]] std::string Com_Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string Com_FormatList(const char* format, va_list arguments);

// Allocates nothing: the result lies in `buffer`, cut to leave room for a NUL.
[[gnu::format(printf, 2, 0)]] std::string_view Com_FormatInto(std::span<char> buffer, const char* format,
                                                              va_list arguments);

// A text of at most MaxLength characters inside its record; a longer one is cut. It can live on the hunk.
template <size_t MaxLength>
class FixedString {
public:
    constexpr FixedString() = default;
    constexpr FixedString(std::string_view text) : length(std::min(text.size(), MaxLength)) {
        std::copy_n(text.data(), length, characters.data());
    }
    constexpr FixedString(const char* text) : FixedString(std::string_view(text)) {}
    FixedString(const std::string& text) : FixedString(std::string_view(text)) {}

    constexpr const char* c_str() const { return characters.data(); }
    constexpr std::string_view view() const { return {characters.data(), length}; }
    constexpr operator std::string_view() const { return view(); }
    constexpr size_t size() const { return length; }
    constexpr bool empty() const { return length == 0; }
    constexpr bool operator==(std::string_view other) const { return view() == other; }

private:
    size_t length = 0;
    std::array<char, MaxLength + 1> characters{};
};
