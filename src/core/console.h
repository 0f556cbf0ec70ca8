// Printing, and the ring of lines that the console shows. Printing never redraws the screen.
#pragma once

#include <array>
#include <span>
#include <string_view>

// To the dedicated console, the -condebug log and the ring; at most 16383 characters. A first byte of 1 or 2
// highlights the text, and 1 also plays the talk sound.
[[gnu::format(printf, 1, 2)]] void Con_Write(const char* format, ...);

// Only while `developer` is set.
[[gnu::format(printf, 1, 2)]] void Con_DevWrite(const char* format, ...);

// To the dedicated console alone; nothing on a client.
[[gnu::format(printf, 1, 2)]] void Sys_ConsoleWrite(const char* format, ...);

// Lists completions in columns as wide as the console.
void Con_PrintMatches(std::span<const std::string_view> names);

// When set, takes the place of the terminal, dedicated or not.
inline void (*con_listener)(std::string_view text) = nullptr;

constexpr int CON_TEXT_SIZE = 65535;
constexpr int CON_NOTIFY_LINES = 8;
constexpr int CON_HIGHLIGHT = 0x80; // set in a highlighted character

struct ConsoleState {
    bool initialized = false;
    std::array<char, CON_TEXT_SIZE> text{};
    int line_width = 0;
    int total_lines = 0;
    int current_line = 0; // only grows; the ring holds the last total_lines
    int column = 0;
    int backscroll = 0; // lines that the view is scrolled back
    bool carriage_return = false;
    std::array<double, CON_NOTIFY_LINES> notify_times{}; // when line k began, at k modulo their count; 0 for never

    // Always line_width characters, filled with blanks.
    std::string_view Line(int number) const;
};

inline ConsoleState con;

// Lays the ring out, and registers con_notifytime, `clear` and `condump`.
void Con_Setup();

// Rewraps the ring for a screen of that many 2D pixels.
void Con_FitToWidth(int screen_width);

void Con_ResetNotifyTimes();

// Whether a line is still new enough to be shown at the top of the screen.
bool Con_IsRecentLine(int number);
