// The text console of a dedicated server.
#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace {

// Keeps a dedicated server's console in memory beside the real one. Output goes to the standard
// stream and into a grid of characters that another process can look at. Input from standard input
// and from Terminal_Type passes through Enter, each source with its own LineEditor, and the
// finished lines of both meet in one queue, which Sys_ReadConsoleLine empties. The screen, the
// editors, the queue and input_ended are guarded by terminal_mutex, which the public functions
// lock and the helpers expect to be held.
constexpr char ESCAPE = 27;

// A grid of characters that scrolls up when the cursor passes its last line.
class Screen {
public:
    void Put(char c) {
        if (c == '\n') {
            NewLine();
        } else if (c == '\r') {
            column = 0;
        } else if (c == '\b') {
            column = std::max(column - 1, 0);
        } else {
            // The cursor moves on as soon as a line is full: the 80th character wraps by itself,
            // and a line feed straight after it leaves an empty line.
            lines[row][column] = c;
            if (++column == TERMINAL_COLUMNS)
                NewLine();
        }
    }

    void Resize(int count) {
        // Lines go from the top until the cursor fits. With the cursor in row 24 and a count of
        // 10, 15 lines go and the row becomes 9. The resize then cuts or adds lines below the
        // cursor.
        for (; row >= count; row--)
            lines.pop_front();
        lines.resize(count, BlankLine());
    }

    int LineCount() const { return static_cast<int>(lines.size()); }
    const std::string& Line(int number) const { return lines[number]; }

private:
    static std::string BlankLine() { return std::string(TERMINAL_COLUMNS, ' '); }

    void NewLine() {
        column = 0;
        if (++row == LineCount()) {
            lines.push_back(BlankLine());
            lines.pop_front();
            row--;
        }
    }

    std::deque<std::string> lines{TERMINAL_DEFAULT_LINES, BlankLine()};
    int row = 0, column = 0;
};

// Gathers the characters of one source into lines.
struct LineEditor {
    std::string line;
    bool after_return = false;
};

std::mutex terminal_mutex;
Screen screen;
LineEditor standard_input, typed_input;
std::deque<std::string> complete_lines;
bool input_ended = false;

void Show(std::string_view text) {
    for (char c : text)
        screen.Put(c);
}

// Echoes to the screen only: a real terminal has already echoed what was typed at it.
void Enter(LineEditor& editor, char c) {
    // Set anew for each character, so only a line feed directly after a return is swallowed:
    // "\r\n" ends one line, "\n\n" ends two.
    const bool after_return = std::exchange(editor.after_return, c == '\r');
    if (c == '\r' || (c == '\n' && !after_return)) {
        complete_lines.push_back(std::exchange(editor.line, {}));
        Show("\n");
    } else if (c == '\b' && !editor.line.empty()) {
        editor.line.pop_back();
        Show("\b \b");
    } else if ((static_cast<signed char>(c) >= ' ' || c == '\t') && editor.line.size() < TERMINAL_MAX_INPUT) {
        // The signed comparison above drops bytes from 128 up, whether or not char is signed. A
        // tab is stored as one blank, so that one backspace on the screen erases it.
        editor.line += c == '\t' ? ' ' : c;
        screen.Put(editor.line.back());
    }
}

void ReadStandardInput() {
    pollfd input{STDIN_FILENO, POLLIN};
    // A poll with no timeout keeps the read below from waiting.
    if (input_ended || poll(&input, 1, 0) <= 0)
        return;
    std::array<char, 4096> buffer;
    const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
    for (ssize_t i = 0; i < count; i++)
        Enter(standard_input, buffer[i]);

    // EIO is a job in the background, which may get its terminal back.
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN && errno != EIO)) {
        input_ended = true;
        // A last line without a line end is still handed over.
        if (!standard_input.line.empty())
            Enter(standard_input, '\n');
    }
}

// Players' names and chat end up here, and must not be able to give orders to the operator's terminal.
void WriteTo(std::FILE* stream, std::string_view text) {
    std::string harmless(text);
    std::replace(harmless.begin(), harmless.end(), ESCAPE, '?');
    std::fwrite(harmless.data(), 1, harmless.size(), stream);
    std::fflush(stream);
}

} // namespace

void Terminal_Write(std::string_view text) {
    WriteTo(stdout, text);
    const std::lock_guard lock(terminal_mutex);
    Show(text);
}

void Terminal_WriteError(std::string_view text) {
    WriteTo(stderr, text);
}

std::optional<std::string> Sys_ReadConsoleLine() {
    const std::lock_guard lock(terminal_mutex);
    // Standard input is read only when no line is waiting. One read may complete several lines,
    // which later calls then return one by one.
    if (complete_lines.empty())
        ReadStandardInput();
    if (complete_lines.empty())
        return std::nullopt;
    std::string line = std::move(complete_lines.front());
    complete_lines.pop_front();
    return line;
}

bool Terminal_IsInteractive() {
    const std::lock_guard lock(terminal_mutex);
    return !input_ended && isatty(STDIN_FILENO);
}

void Terminal_Type(std::string_view text) {
    const std::lock_guard lock(terminal_mutex);
    for (char c : text)
        Enter(typed_input, c);
}

std::optional<std::string> Terminal_ReadScreen(int first, int last) {
    const std::lock_guard lock(terminal_mutex);
    if (first < 0 || first >= screen.LineCount())
        return std::nullopt;
    std::string text;
    // The rows are joined without line ends, so two of them give 160 characters. A `last` before
    // `first` gives an empty text.
    for (int number = first; number <= std::min(last, screen.LineCount() - 1); number++)
        text += screen.Line(number);
    return text;
}

int Terminal_LineCount() {
    const std::lock_guard lock(terminal_mutex);
    return screen.LineCount();
}

bool Terminal_SetLineCount(int lines) {
    if (lines < 1)
        return false;
    const std::lock_guard lock(terminal_mutex);
    screen.Resize(std::min(lines, TERMINAL_MAX_LINES));
    return true;
}
