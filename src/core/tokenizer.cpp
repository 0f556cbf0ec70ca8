// The tokens of scripts, entity text and command lines.
#include "core/tokenizer.h"

#include "core/text.h"

namespace {

// Splits text into tokens by moving the front of a string_view forward, without copying.
// COM_NextToken skips blanks and comments, picks the token's form from its first character, and
// leaves the view behind the token for the next call.
constexpr bool IsPunctuation(char c) {
    return c == '\'' || c == '(' || c == ')' || c == ':' || c == '{' || c == '}';
}

// Takes characters off the front of the text up to a NUL or the first for which `ends` holds.
template <class Predicate>
std::string_view TakeUntil(std::string_view& text, Predicate ends) {
    size_t length = 0;
    // The NUL needs its own test: Com_IsBlank holds for it too, so skipping blanks would run past
    // the end of the text.
    while (length < text.size() && text[length] != '\0' && !ends(text[length]))
        length++;
    const std::string_view taken = text.substr(0, length);
    text.remove_prefix(length);
    return taken;
}

void SkipBlanksAndComments(std::string_view& text) {
    // Blanks and further comments may follow a comment, so both steps repeat until neither
    // applies.
    for (;;) {
        TakeUntil(text, [](char c) { return !Com_IsBlank(c); });
        if (!text.starts_with("//"))
            return;
        TakeUntil(text, [](char c) { return c == '\n'; });
    }
}

} // namespace

std::optional<std::string_view> COM_NextToken(std::string_view& text, bool* was_quoted, size_t longest) {
    SkipBlanksAndComments(text);
    if (was_quoted)
        *was_quoted = text.starts_with('"');
    if (text.empty() || text[0] == '\0') {
        text = {};
        return std::nullopt;
    }

    std::string_view token;
    if (text[0] == '"') {
        text.remove_prefix(1);
        token = TakeUntil(text, [](char c) { return c == '"'; });
        // Drops the closing mark, if there is one; an unclosed text runs to the end.
        text.remove_prefix(text.starts_with('"'));
    } else if (IsPunctuation(text[0])) {
        token = text.substr(0, 1);
        text.remove_prefix(1);
    } else {
        // Comments are not looked for inside a word, so "a//b" is one token.
        token = TakeUntil(text, [](char c) { return Com_IsBlank(c) || IsPunctuation(c); });
    }
    // The text has already moved past the whole token, so the part cut off does not come back as
    // the next one.
    return token.substr(0, longest);
}
