// The command buffer, and the scripts that wait behind it.
#include "core/command_buffer.h"

#include "core/command.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"
#include "core/hooks.h"
#include "core/text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr size_t BUFFER_SIZE = 32768;
constexpr size_t MAX_LINE_LENGTH = 1023;

// A script comes into the buffer this much at a time, which leaves room for what its lines put in front of the rest.
constexpr size_t PIECE_SIZE = BUFFER_SIZE / 2;

// Only an alias or a script that calls itself without a `wait` comes to this many lines in one frame. The pieces of a
// long script after its first are not counted: a loop has to start its script again.
constexpr int MAX_LINES_AT_ONCE = 200'000;

// Scripts within scripts, and the text that waits behind each: only a script that calls itself goes deeper, and there
// it is dropped as text that does not fit.
constexpr size_t MAX_HELD_TEXTS = 64;

// Lines that have run stay at the front until text is added, so that taking one moves nothing.
std::string cbuf_pending_text;
size_t consumed = 0;
bool cbuf_wait_flag = false;

// Text that runs after the buffer's: a script, or what was pending when a script was put in front of it.
struct HeldText {
    std::string text;
    size_t taken = 0;   // into the buffer
    std::string script; // the script's name; empty for pending text

    bool AllTaken() const { return taken == text.size(); }
};

// The last runs first. The first is always pending text, and takes what is added at the end. A script stays here until
// the buffer has run what was taken from it.
std::vector<HeldText> held_back;

// Scripts that could not be read, or whose lines were dropped.
std::vector<std::string> cut_scripts;

bool Fits(size_t pending, std::string_view text) {
    if (pending + text.size() < BUFFER_SIZE)
        return true;
    Con_Write("Cbuf_AddText: overflow\n");
    return false;
}

bool FitsBuffer(std::string_view text) {
    cbuf_pending_text.erase(0, std::exchange(consumed, 0));
    return Fits(cbuf_pending_text.size(), text);
}

// Where the line that starts at `from` ends: at a ';' or a newline outside quotation marks, or at the end.
size_t LineEnd(std::string_view text, size_t from) {
    for (bool quoted = false; from < text.size(); from++) {
        quoted ^= text[from] == '"';
        if (!quoted && (text[from] == ';' || text[from] == '\n'))
            break;
    }
    return from;
}

void TakeLine(std::string& line) {
    const size_t end = LineEnd(cbuf_pending_text, consumed);
    line.assign(cbuf_pending_text, consumed, std::min(end - consumed, MAX_LINE_LENGTH));
    std::replace(line.begin(), line.end(), '\n', ' '); // inside quotation marks: the two lines are one
    consumed = std::min(end + 1, cbuf_pending_text.size());
}

// Fills the empty buffer with as many whole lines as a piece holds, or with one longer line, of which only as much as
// any line runs. Returns the number of lines.
int TakePiece(HeldText& held) {
    const std::string_view text = held.text;
    size_t end = held.taken;
    int lines = 0;
    for (; end < text.size(); lines++) {
        const size_t next = std::min(LineEnd(text, end) + 1, text.size());
        if (next - held.taken > PIECE_SIZE && lines > 0)
            break;
        end = next;
    }
    const size_t length = end - held.taken;
    cbuf_pending_text.assign(text.substr(held.taken, length > PIECE_SIZE ? MAX_LINE_LENGTH : length));
    consumed = 0;
    held.taken = end;
    return lines;
}

// False when nothing is left to run.
bool HasLine(int& lines_run) {
    while (consumed == cbuf_pending_text.size()) {
        if (held_back.empty())
            return false;
        HeldText& held = held_back.back();
        if (held.AllTaken()) {
            held_back.pop_back();
            continue;
        }
        const bool later_piece = held.taken > 0 && !held.script.empty();
        const int lines = TakePiece(held);
        if (later_piece)
            lines_run -= lines;
    }
    return true;
}

// Sets the pending text aside, to run after the script that goes in front of it and before what was held already.
void HoldPendingText() {
    std::string rest = cbuf_pending_text.substr(consumed);
    cbuf_pending_text.clear();
    consumed = 0;
    // A held text that was taken whole is done with, but a script only once nothing is left in the buffer.
    const auto done = [&](const HeldText& held) { return held.AllTaken() && (rest.empty() || held.script.empty()); };
    while (!held_back.empty() && done(held_back.back()))
        held_back.pop_back();
    if (held_back.empty() || !rest.empty())
        held_back.push_back({std::move(rest)});
}

void Cut(const std::string& script) {
    if (std::find(cut_scripts.begin(), cut_scripts.end(), script) == cut_scripts.end())
        cut_scripts.push_back(script);
}

void DropEverything() {
    consumed = cbuf_pending_text.size();
    for (const HeldText& held : held_back)
        if (!held.script.empty())
            Cut(held.script);
    held_back.clear();
}

} // namespace

void Cbuf_AddText(std::string_view text) {
    if (held_back.empty()) {
        if (FitsBuffer(text))
            cbuf_pending_text += text;
        return;
    }
    HeldText& last = held_back.front();
    last.text.erase(0, std::exchange(last.taken, 0));
    if (Fits(last.text.size(), text))
        last.text += text;
}

void Cbuf_PrependText(std::string_view text) {
    if (FitsBuffer(text))
        cbuf_pending_text.insert(0, text);
}

bool Cbuf_PrependFile(std::string_view name) {
    std::optional<FileStream> file = COM_FindFile(name);
    if (!file)
        return false;
    core_hooks.show_loading_disc();
    const Bytes contents = file->ReadRest();
    const std::string script = COM_NormalName(name).value_or(std::string(name));
    if (static_cast<int64_t>(contents.size()) != file->Size()) {
        Cut(script);
        return false;
    }
    if (held_back.size() + 2 > MAX_HELD_TEXTS) {
        Con_Write("Cbuf_AddText: overflow\n");
        Cut(script);
        return true;
    }
    HoldPendingText();
    held_back.push_back({std::string(Com_UpToNul(AsText(contents))), 0, script});
    return true;
}

bool Cbuf_ScriptUnfinished(std::string_view name) {
    const auto named = [&](std::string_view script) { return Com_EqualsNoCase(script, name); };
    return std::any_of(cut_scripts.begin(), cut_scripts.end(), named) ||
           std::any_of(held_back.begin(), held_back.end(), [&](const HeldText& held) { return named(held.script); });
}

void Cbuf_RunLines() {
    std::string line;
    for (int count = 0; HasLine(count); count++) {
        if (count >= MAX_LINES_AT_ONCE) {
            Con_Write("Cbuf_RunLines: runaway loop\n");
            return DropEverything();
        }
        TakeLine(line);
        Cmd_RunLine(line);
        if (std::exchange(cbuf_wait_flag, false))
            return;
    }
}

void Cbuf_WaitCommand() {
    cbuf_wait_flag = true;
}
