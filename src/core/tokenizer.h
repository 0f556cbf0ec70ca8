// The tokens of scripts, entity text and command lines.
#pragma once

#include <optional>
#include <string_view>

constexpr size_t MAX_TOKEN_LENGTH = 1023;
constexpr size_t ANY_TOKEN_LENGTH = std::string_view::npos; // for command lines, which config.cfg reads back whole

// Takes the next token off the front of `text`: a quoted text without its marks, one of ' ( ) : { }, or a word.
// Blanks and // comments are skipped, and a NUL ends the text. Returns nothing at the end. The token is a view into
// the text, cut to `longest`. `was_quoted` tells the text "}" from the brace.
std::optional<std::string_view> COM_NextToken(std::string_view& text, bool* was_quoted = nullptr,
                                              size_t longest = MAX_TOKEN_LENGTH);
