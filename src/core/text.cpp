// Comparing and formatting text.
#include "core/text.h"

#include "core/tokenizer.h"

#include <cstdio>

namespace {

// Compares text without regard to case, cuts words from it, makes it fit for quoting and formats
// it. The prefix and suffix tests rest on Com_EqualsNoCase, and the word functions share this set
// of separators. Functions that return a view point into the caller's text or buffer, which must
// outlive the result. Com_Format passes through Com_FormatList to Com_FormatInto, where the length
// is limited.
constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

} // namespace

std::string Com_LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = Com_LowerCase(c);
    return lower;
}

bool Com_EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Com_LowerCase(x) == Com_LowerCase(y); });
}

bool Com_StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a short text, which then differs from the prefix in length.
    return Com_EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool Com_EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first, or the subtraction would wrap and substr would throw.
    return text.size() >= suffix.size() && Com_EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view Com_UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::string_view Com_SkipWhiteSpace(std::string_view text) {
    // Text of nothing but white space gives npos, which substr would reject; the minimum turns it
    // into an empty result.
    return text.substr(std::min(text.find_first_not_of(WHITE_SPACE), text.size()));
}

std::string_view Com_TakeWord(std::string_view& text) {
    text = Com_SkipWhiteSpace(text);
    const std::string_view word = text.substr(0, text.find_first_of(WHITE_SPACE));
    // The separator stays at the front of the text, and the next call skips it.
    text.remove_prefix(word.size());
    return word;
}

std::string Com_Quotable(std::string_view text) {
    std::string safe(Com_UpToNul(text));
    for (char& c : safe)
        c = c == '"' ? '\'' : c == '\n' || c == '\r' ? ' ' : c;
    return safe;
}

std::string Com_AsOneWord(std::string_view text) {
    std::string_view rest = text;
    // Plain text is exactly one token: "a b" yields only "a", and an empty text yields none, so
    // both get quoted. The semicolon needs its own test because the tokenizer takes it as part of
    // a word.
    const bool plain = text.find_first_of("\";") == std::string_view::npos && COM_NextToken(rest) == text;
    return plain ? std::string(text) : '"' + Com_Quotable(text) + '"';
}

std::string Com_Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string Com_FormatList(const char* format, va_list arguments) {
    std::array<char, MAX_FORMATTED_LENGTH + 1> buffer;
    return std::string(Com_FormatInto(buffer, format, arguments));
}

std::string_view Com_FormatInto(std::span<char> buffer, const char* format, va_list arguments) {
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    // vsnprintf returns the length that the uncut text would have, or a negative number on
    // failure, hence both limits. The buffer must not be empty, or size() - 1 wraps.
    return {buffer.data(), std::min<size_t>(std::max(length, 0), buffer.size() - 1)};
}
