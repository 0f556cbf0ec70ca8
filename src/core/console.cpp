// Printing, and the ring of lines that the console shows.
#include "core/console.h"

#include "core/args.h"
#include "core/command.h"
#include "core/files/file_system.h"
#include "core/hooks.h"
#include "core/host_state.h"
#include "core/text.h"
#include "platform/terminal.h"

namespace {

// Characters in one message, without the terminating NUL.
constexpr size_t MAX_PRINT_LENGTH = 16383;
constexpr int CHARACTER_WIDTH = 8;
constexpr int DEFAULT_LINE_WIDTH = 78;
// Either one as a message's first byte highlights the whole message and is not shown itself; the
// first also plays the talk sound.
constexpr char MARK_TALK = 1, MARK_HIGHLIGHT = 2;

cvar con_notifytime{"con_notifytime", "3"};

std::span<char> LineStorage(int number) {
    return std::span(con.text).subspan(number % con.total_lines * con.line_width, con.line_width);
}

void Con_NewLine() {
    // While the view is scrolled back, it moves one line further with each new line, so that the
    // text on show stays in place.
    if (con.backscroll > 0)
        con.backscroll = std::min(con.backscroll + 1, con.total_lines);
    con.column = 0;
    con.current_line++;
    // The row still holds the oldest line of the ring, which would show behind a shorter new one.
    std::ranges::fill(LineStorage(con.current_line), ' ');
    con.notify_times[con.current_line % CON_NOTIFY_LINES] = host_real_seconds;
}

void Con_PutText(std::string_view text) {
    const bool highlight = text.starts_with(MARK_TALK) || text.starts_with(MARK_HIGHLIGHT);
    if (text.starts_with(MARK_TALK))
        core_hooks.play_talk_sound();
    text.remove_prefix(highlight);

    // A line is started only when a character is about to be placed at column 0. A message's final
    // newline therefore just sets the column to 0, and no empty line shows below it.
    for (size_t i = 0; i < text.size(); i++) {
        const std::string_view ahead = text.substr(i, con.line_width);
        const auto word_length = std::find_if(ahead.begin(), ahead.end(), Com_IsBlank) - ahead.begin();
        const bool starts_word = i == 0 || Com_IsBlank(text[i - 1]);
        // Moves a word that would cross the edge to the next line: at width 78 and column 75, a
        // word of 5 would end at 80. A word as long as the line or longer is split instead, as no
        // line has room for it.
        if (starts_word && word_length < con.line_width && con.column + word_length > con.line_width)
            con.column = 0;

        // After a '\r' the column is 0, so Con_NewLine follows and adds the 1 taken off here: the
        // same row is blanked and written over. The flag must be used before it is set again
        // below.
        con.current_line -= con.carriage_return;
        if (con.column == 0)
            Con_NewLine();

        con.carriage_return = text[i] == '\r';
        if (text[i] == '\n' || text[i] == '\r') {
            con.column = 0;
        } else {
            LineStorage(con.current_line)[con.column] = static_cast<char>(text[i] | (highlight ? CON_HIGHLIGHT : 0));
            // A full row wraps to column 0, which makes the next character start a new line.
            con.column = (con.column + 1) % con.line_width;
        }
    }
}

void Con_AppendLogFile(std::string_view text) {
    if (com_game_directory.empty())
        return;
    // There is nowhere to report that the log cannot be written.
    if (std::optional<File> log = File::Open(*COM_GamePath("zconsole.log"), File::Mode::Append))
        static_cast<void>(log->Write(AsBytes(text)));
}

// A listener takes the text instead of the terminal, even on a dedicated server. Without either,
// nothing is written.
void WriteToTerminal(std::string_view text) {
    if (con_listener)
        con_listener(text);
    else if (sys_dedicated_mode)
        Terminal_Write(text);
}

void Print(std::string_view text) {
    WriteToTerminal(text);
    if (COM_HasArg("-condebug"))
        Con_AppendLogFile(text);
    // Until Con_Setup has finished, text reaches just the terminal and the log.
    if (con.initialized && !sys_dedicated_mode)
        Con_PutText(text);
}

// Allocates nothing: a crowded server prints in every tick. A message cut short still ends its line, or the next one
// would run on from it.
[[gnu::format(printf, 1, 0)]] void PrintFormatted(const char* format, va_list arguments) {
    std::array<char, MAX_PRINT_LENGTH + 1> buffer;
    const std::string_view text = Com_FormatInto(buffer, format, arguments);
    // A full buffer is taken as a cut message. `text` views the buffer, so the newline written
    // over its last character is printed too.
    if (text.size() == MAX_PRINT_LENGTH && std::string_view(format).ends_with('\n'))
        buffer[MAX_PRINT_LENGTH - 1] = '\n';
    Print(text);
}

void Con_ClearCommand() {
    // The current line and column stay, so printing goes on from where it was.
    con.text.fill(' ');
}

void Con_DumpCommand() {
    std::string dump;
    for (int number = con.current_line - con.total_lines + 1; number <= con.current_line; number++) {
        const std::string_view whole = con.Line(number);
        // For a blank line the search gives npos, and adding 1 wraps to 0, which makes the line
        // empty.
        const std::string_view line = whole.substr(0, whole.find_last_not_of(' ') + 1);
        for (char c : line)
            dump += static_cast<char>(c & ~CON_HIGHLIGHT);
        // Skips blank lines until the first text, but keeps those that come later.
        if (!dump.empty())
            dump += '\n';
    }
    constexpr const char* NAME = "condump.txt";
    if (COM_WriteFile(NAME, AsBytes(dump), Folders::Create))
        Con_Write("Dumped console text to %s.\n", COM_GamePath(NAME)->c_str());
    else
        Con_Write("ERROR: couldn't open file.\n");
}

} // namespace

void Con_Write(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    PrintFormatted(format, arguments);
    va_end(arguments);
}

void Con_DevWrite(const char* format, ...) {
    if (!developer.IsOn())
        return;
    va_list arguments;
    va_start(arguments, format);
    PrintFormatted(format, arguments);
    va_end(arguments);
}

// Goes past both the console's ring and the log, and has no limit on length.
void Sys_ConsoleWrite(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    WriteToTerminal(text);
}

void Con_PrintMatches(std::span<const std::string_view> names) {
    constexpr int NAME_WIDTH = 20, ROOM_FOR_ANOTHER = 24;
    constexpr size_t MAX_LISTING_LENGTH = 2047;
    const int width = con.line_width - 1;

    std::string listing;
    int column = 0;
    for (std::string_view name : names) {
        const int length = static_cast<int>(name.size());
        // Pads names to columns of 20, and the last in a row to the full width. At width 77, short
        // names end at 20, 40 and 60; 60 is past 77 - 24 = 53, so the third is padded to 77 and
        // the next starts at column 0.
        int end = std::max(column + length, std::min(column + NAME_WIDTH, width));
        if (end > width - ROOM_FOR_ANOTHER)
            end = std::max(end, width);
        listing.append(name).append(end - column - length, ' ');
        column = end < width ? end : 0;
    }
    Con_Write("%s\n\n", listing.substr(0, MAX_LISTING_LENGTH).c_str());
}

std::string_view ConsoleState::Line(int number) const {
    return {&text[std::max(number, 0) % total_lines * line_width], static_cast<size_t>(line_width)};
}

void Con_Setup() {
    // Comes before any printing, as it gives the ring its width and number of lines; 0 selects the
    // default width.
    Con_FitToWidth(0);
    Con_Write("Console initialized.\n");
    Cvar_RegisterVariable(con_notifytime);
    Cmd_AddCommands({{"clear", Con_ClearCommand}, {"condump", Con_DumpCommand}});
    // Set last, so the message above does not go into the ring.
    con.initialized = true;
}

void Con_FitToWidth(int screen_width) {
    // A screen 640 wide gives 640 / 8 - 2 = 78 characters.
    const int fitting = screen_width / CHARACTER_WIDTH - 2;
    const int width = fitting < 1 ? DEFAULT_LINE_WIDTH : fitting;
    if (width == con.line_width)
        return;

    // A whole copy, since the rows are blanked and laid out anew below while the old lines are
    // still needed.
    const ConsoleState old = con;
    con.line_width = width;
    con.total_lines = CON_TEXT_SIZE / width;
    // Starts at the last row, so that every line kept has a number of 0 or more.
    con.current_line = con.total_lines - 1;
    con.column = std::min(con.column, width - 1);
    con.backscroll = 0;
    con.text.fill(' ');
    // Lines go over newest first, so a smaller ring loses the oldest. They are not wrapped again:
    // a narrower width cuts their ends.
    for (int age = 0; age < std::min(old.total_lines, con.total_lines); age++)
        old.Line(old.current_line - age).copy(LineStorage(con.current_line - age).data(), width);
    // The lines have new numbers, so the old times would belong to the wrong ones.
    Con_ResetNotifyTimes();
}

void Con_ResetNotifyTimes() {
    // Zero stands for no time, and Con_IsRecentLine never counts such a line as recent.
    con.notify_times.fill(0);
}

bool Con_IsRecentLine(int number) {
    if (number < 0)
        return false;
    // Meant for the newest CON_NOTIFY_LINES lines: an older number would read the time of the
    // later line that took its slot.
    const double began = con.notify_times[number % CON_NOTIFY_LINES];
    return began != 0 && host_real_seconds - began <= con_notifytime.value;
}
