// The text console of a dedicated server: standard input and output, and the screen that a parent process reads.
// Every function may be called from any thread.
#pragma once

#include <optional>
#include <string>

constexpr int TERMINAL_COLUMNS = 80;
constexpr int TERMINAL_DEFAULT_LINES = 25;
constexpr int TERMINAL_MAX_LINES = 200;
constexpr size_t TERMINAL_MAX_INPUT = 255;

// Writes to standard output at once, and to the screen.
void Terminal_Write(std::string_view text);

// Writes to standard error.
void Terminal_WriteError(std::string_view text);

// The next complete line, which may be empty, cut to TERMINAL_MAX_INPUT characters. Never waits.
std::optional<std::string> Sys_ReadConsoleLine();

// True while a person can still type at standard input.
bool Terminal_IsInteractive();

// Enters text as if it were typed.
void Terminal_Type(std::string_view text);

// The characters of the screen's lines `first` to `last`, blank-filled; nothing when `first` is not on the screen.
std::optional<std::string> Terminal_ReadScreen(int first, int last);

int Terminal_LineCount();

// A count above TERMINAL_MAX_LINES sets that limit; one below 1 is refused.
bool Terminal_SetLineCount(int lines);
