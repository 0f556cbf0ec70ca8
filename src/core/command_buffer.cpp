// The command buffer, and the scripts that wait behind it.
#include "core/command_buffer.h"

#include "core/bytes.h"
#include "core/command.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/hooks.h"
#include "core/name_map.h"
#include "core/text.h"
#include "platform/process.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr size_t BUFFER_SIZE = 32768;

// Only lines that loop without a `wait`, through an alias or a script that calls itself, do this much work in one run
// of lines: well under a second of it, counted in short lines. What is new to the run costs nothing, so that a script
// of any length runs whole the first time; what a loop repeats is counted: each line of the buffer or of a script that
// the run looked for before, each further look for a file that such a line makes, and each kilobyte of those lines and
// files.
constexpr int64_t MAX_WORK_AT_ONCE = 200'000;
constexpr int64_t FILE_WORK = 16;
constexpr size_t BYTES_PER_WORK = 1024;

// Text that may wait behind a script that goes in front of it: never less than the buffer holds, and so much more that
// only a script that calls itself before its end comes to it. That script is dropped as text that does not fit. A
// script new to the run is not counted, so that one of any length may run others.
constexpr size_t MAX_HELD_SIZE = 16 * MEGABYTE;

// Lines that have run stay at the front until text is added, so that taking one moves nothing.
std::string cbuf_pending_text;
size_t consumed = 0;
bool cbuf_wait_flag = false;

// Text whose lines run once the buffer is empty: a script, or what the buffer held when a script went in front of it.
struct HeldText {
    std::string text;
    size_t consumed = 0;
    std::string script;  // the script's name; empty for the buffer's text
    FileOrigin origin{}; // the script's file, by whatever name it was found
    bool counted = true; // whether its lines are work: all but those of a script new to the run

    bool AllTaken() const { return consumed == text.size(); }
    size_t Rest() const { return text.size() - consumed; }
};

// The last runs first. The first is never a script, and takes the text that is added at the end.
std::vector<HeldText> held_back;

// Every script file found, and whether it lost lines: it could not be read whole, a NUL ended its text early, or some
// of its lines were dropped.
std::map<FileOrigin, bool> scripts_found;

// From the outermost Cbuf_RunLines to its return, with the runs that commands start within it.
struct LineRun {
    int depth = 0;
    int64_t work = 0;
    bool line_is_work = true; // whether the line that runs now was counted, and so the looks for files that it makes
    NameMapNoCase<int> files_looked_for;
};
LineRun line_run;

// Holds one call of Cbuf_RunLines in the run, however the call ends.
class RunCall {
public:
    RunCall() {
        if (line_run.depth == 0)
            line_run = {};
        line_run.depth++;
    }
    RunCall(const RunCall&) = delete;
    RunCall& operator=(const RunCall&) = delete;
    ~RunCall() { line_run.depth--; }
};

int64_t WorkOfText(size_t bytes) {
    return static_cast<int64_t>(bytes / BYTES_PER_WORK);
}

// Whether the run has looked for this file before. Looking again is work only when the line that asks is: a script new
// to the run may run the same helper on every line.
bool LooksAgainFor(std::string_view name) {
    if (line_run.files_looked_for[std::string(name)]++ == 0)
        return false;
    if (line_run.line_is_work)
        line_run.work += FILE_WORK;
    return true;
}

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

// Held texts whose lines have all been taken are done with.
void ForgetTakenTexts() {
    while (!held_back.empty() && held_back.back().AllTaken())
        held_back.pop_back();
}

// Up to a ';' or a newline outside quotation marks, from `from`, which moves past it; returns how far it moved. A line
// is never cut, however long: config.cfg saves texts of any length, and they must come back whole.
size_t TakeLine(std::string_view text, size_t& from, std::string& line) {
    const size_t start = from;
    size_t end = from;
    for (bool quoted = false; end < text.size(); end++) {
        quoted ^= text[end] == '"';
        if (!quoted && (text[end] == ';' || text[end] == '\n'))
            break;
    }
    line.assign(text.substr(from, end - from));
    std::replace(line.begin(), line.end(), '\n', ' '); // inside quotation marks: the two lines are one
    from = std::min(end + 1, text.size());
    return from - start;
}

// The buffer's next line, or else the last held text's, with its work. False when nothing is left.
bool TakeNextLine(std::string& line) {
    if (consumed < cbuf_pending_text.size()) {
        line_run.work += 1 + WorkOfText(TakeLine(cbuf_pending_text, consumed, line));
        line_run.line_is_work = true;
        return true;
    }
    ForgetTakenTexts();
    if (held_back.empty())
        return false;
    HeldText& held = held_back.back();
    const size_t length = TakeLine(held.text, held.consumed, line);
    if (held.counted)
        line_run.work += 1 + WorkOfText(length);
    line_run.line_is_work = held.counted;
    return true;
}

// The text that waits, but for scripts new to the run, which no loop has repeated.
size_t HeldSize() {
    size_t size = 0;
    for (const HeldText& held : held_back)
        if (held.counted)
            size += held.Rest();
    return size;
}

// Sets the rest of the buffer aside, to run after the script that goes in front of it and before what was held already.
void HoldPendingText() {
    ForgetTakenTexts();
    std::string rest = cbuf_pending_text.substr(consumed);
    cbuf_pending_text.clear();
    consumed = 0;
    if (held_back.empty() || !rest.empty())
        held_back.push_back({std::move(rest)});
}

void DropEverything() {
    consumed = cbuf_pending_text.size();
    for (const HeldText& held : held_back)
        if (!held.script.empty())
            scripts_found[held.origin] = true;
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
    last.text.erase(0, std::exchange(last.consumed, 0));
    if (Fits(last.text.size(), text))
        last.text += text;
}

void Cbuf_PrependText(std::string_view text) {
    if (FitsBuffer(text))
        cbuf_pending_text.insert(0, text);
}

bool Cbuf_PrependFile(std::string_view name) {
    const bool again = LooksAgainFor(name);
    std::optional<FileStream> file = COM_FindFile(name);
    if (!file)
        return false;
    core_hooks.show_loading_disc();
    const Bytes contents = file->ReadRest();
    const std::string script(name);
    bool& lost_lines = scripts_found[file->Origin()];
    if (static_cast<int64_t>(contents.size()) != file->Size()) {
        lost_lines = true;
        return false;
    }
    HoldPendingText();
    if (again && line_run.line_is_work)
        line_run.work += WorkOfText(contents.size());
    if (HeldSize() > MAX_HELD_SIZE) {
        Con_Write("Cbuf_AddText: overflow, %s dropped\n", script.c_str());
        lost_lines = true;
        return true;
    }
    const std::string_view text = Com_UpToNul(AsText(contents));
    if (text.size() != contents.size())
        lost_lines = true;
    held_back.push_back({std::string(text), 0, script, file->Origin(), again});
    return true;
}

ScriptRun Cbuf_ScriptRun(const FileOrigin& file) {
    const auto found = scripts_found.find(file);
    if (found == scripts_found.end())
        return ScriptRun::NotRun;
    const auto waiting = [&](const HeldText& held) {
        return !held.AllTaken() && !held.script.empty() && held.origin == file;
    };
    return found->second || std::any_of(held_back.begin(), held_back.end(), waiting) ? ScriptRun::Unfinished
                                                                                     : ScriptRun::Whole;
}

void Cbuf_RunLines() {
    std::string line;
    // A signal to end is answered as it is between frames, however long the lines would go on.
    for (RunCall call; !Sys_ExitRequested() && TakeNextLine(line);) {
        if (line_run.work > MAX_WORK_AT_ONCE) {
            Con_Write("Cbuf_RunLines: runaway loop\n");
            return DropEverything();
        }
        Cmd_RunLine(line);
        if (std::exchange(cbuf_wait_flag, false))
            return;
    }
}

void Cbuf_WaitCommand() {
    cbuf_wait_flag = true;
}
