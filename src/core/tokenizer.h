// The tokens of scripts, entity text and command lines.
#pragma once

#include <optional>
#include <string_view>

constexpr size_t MAX_TOKEN_LENGTH = 1023;

// Takes the next token off the front of `text`: a quoted text without its marks, one of ' ( ) : { }, or a word.
// Blanks and // comments are skipped, and a NUL ends the text. Returns nothing at the end. The token is a view into
// the text, cut to MAX_TOKEN_LENGTH. `was_quoted` tells the text "}" from the brace.
std::optional<std::string_view> COM_NextToken(std::string_view& text, bool* was_quoted = nullptr);
