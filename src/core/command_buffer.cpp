// The command buffer.
#include "core/command_buffer.h"

#include "core/command.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/memory/hunk.h"
#include "core/text.h"

#include <utility>

namespace {

constexpr size_t BUFFER_SIZE = 32768;
constexpr size_t MAX_LINE_LENGTH = 1023;

// Only an alias or a script that calls itself without a `wait` comes to this many lines in one frame.
constexpr int MAX_LINES_AT_ONCE = 200'000;

// Lines that have run stay at the front until text is added, so that taking one moves nothing.
std::string cbuf_pending_text;
size_t consumed = 0;
bool cbuf_wait_flag = false;

bool MakeRoomFor(std::string_view text) {
    cbuf_pending_text.erase(0, std::exchange(consumed, 0));
    if (cbuf_pending_text.size() + text.size() < BUFFER_SIZE)
        return true;
    Con_Write("Cbuf_AddText: overflow\n");
    return false;
}

// Up to a ';' or a newline outside quotation marks.
void TakeLine(std::string& line) {
    size_t end = consumed;
    for (bool quoted = false; end < cbuf_pending_text.size(); end++) {
        char& c = cbuf_pending_text[end];
        quoted ^= c == '"';
        if (!quoted && (c == ';' || c == '\n'))
            break;
        if (c == '\n')
            c = ' ';
    }
    line.assign(cbuf_pending_text, consumed, std::min(end - consumed, MAX_LINE_LENGTH));
    consumed = std::min(end + 1, cbuf_pending_text.size());
}

} // namespace

void Cbuf_AddText(std::string_view text) {
    if (MakeRoomFor(text))
        cbuf_pending_text += text;
}

void Cbuf_PrependText(std::string_view text) {
    if (MakeRoomFor(text))
        cbuf_pending_text.insert(0, text);
}

bool Cbuf_PrependFile(std::string_view name) {
    const HunkScope scope;
    const LoadedFile file = COM_LoadIntoHunk(name);
    if (!file)
        return false;
    std::string text(Com_UpToNul(AsText(*file)));
    if (!text.ends_with('\n'))
        text += '\n'; // or its last line would join the next one pending
    Cbuf_PrependText(text);
    return true;
}

void Cbuf_RunLines() {
    std::string line;
    for (int count = 0; consumed < cbuf_pending_text.size(); count++) {
        if (count == MAX_LINES_AT_ONCE) {
            Con_Write("Cbuf_RunLines: runaway loop\n");
            consumed = cbuf_pending_text.size();
            return;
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
